/*
 * Every change of the warning shown passes through mostrar, which restarts its reading time; the
 * rest line up first in, first out.
 */
#include "decks/ColaAvisos.h"

#include <algorithm>

namespace tarvela {

void ColaAvisos::mostrar(QString texto, double ahora) {
    actual_ = std::move(texto);
    desde_ = ahora;
}

bool ColaAvisos::poner(QString texto, double ahora) {
    if (texto == actual_ || std::find(espera_.begin(), espera_.end(), texto) != espera_.end())
        return false;
    if (!actual_) {
        mostrar(std::move(texto), ahora);
        return true;
    }
    espera_.push_back(std::move(texto));
    // If the shown warning's time is already up, the front of the line takes over here, which need
    // not be the text just added.
    return avanzar(ahora);
}

bool ColaAvisos::descartar(double ahora) {
    if (!actual_) return false;
    actual_.reset();
    if (!espera_.empty()) {
        mostrar(std::move(espera_.front()), ahora);
        espera_.pop_front();
    }
    return true;
}

bool ColaAvisos::avanzar(double ahora) {
    if (espera_.empty() || ahora - desde_ < lectura_) return false;
    mostrar(std::move(espera_.front()), ahora);
    espera_.pop_front();
    return true;
}

} // namespace tarvela
