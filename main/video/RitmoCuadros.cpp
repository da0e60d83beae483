#include "video/RitmoCuadros.h"

#include <pthread.h>

namespace tarvela {

RitmoCuadros::RitmoCuadros(std::string nombre, Reloj::duration periodo,
                           std::function<void()> funcion)
    : periodo_(periodo), funcion_(std::move(funcion)),
      hilo_([this](std::stop_token parar) { bucle(std::move(parar)); }) {
    pthread_setname_np(hilo_.native_handle(), nombre.substr(0, 15).c_str());
}

RitmoCuadros::~RitmoCuadros() {
    hilo_.request_stop();
}

void RitmoCuadros::bucle(std::stop_token parar) {
    auto siguiente = Reloj::now();
    for (;;) {
        {
            std::unique_lock l(m_);
            // Wakes early only to stop.
            cv_.wait_until(l, parar, siguiente, [] { return false; });
            if (parar.stop_requested()) return;
        }
        ranuras_.fetch_add(1, std::memory_order_relaxed);
        funcion_();
        siguiente += periodo_;
        const auto ahora = Reloj::now();
        if (siguiente <= ahora) {
            // The slots that went by during the call are not made up for.
            const long perdidas = long((ahora - siguiente) / periodo_) + 1;
            ranuras_.fetch_add(perdidas, std::memory_order_relaxed);
            saltadas_.fetch_add(perdidas, std::memory_order_relaxed);
            siguiente += perdidas * periodo_;
        }
    }
}

} // namespace tarvela
