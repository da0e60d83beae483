/*
 * Guards the clip output and its last picture with one mutex, so they change together.
 */
#include "video/CanalVideo.h"

namespace tarvela {

std::shared_ptr<SalidaClip> CanalVideo::salida() const {
    std::lock_guard g(m_);
    return salida_;
}

void CanalVideo::ponerSalida(std::shared_ptr<SalidaClip> s) {
    // Declared before the guard, so the old output is released after the mutex is unlocked.
    std::shared_ptr<SalidaClip> anterior;
    std::lock_guard g(m_);
    anterior = std::exchange(salida_, std::move(s));
    ultimo_.reset();
}

std::optional<Imagen> CanalVideo::ultimo() const {
    std::lock_guard g(m_);
    return ultimo_;
}

void CanalVideo::ponerUltimo(std::optional<Imagen> i) {
    std::lock_guard g(m_);
    ultimo_ = std::move(i);
}

} // namespace tarvela
