/*
 * Filters what the engine's tick reports, so that observers hear of a new level or a new whole
 * second.
 */
#include "decks/Medidor.h"

#include <cmath>

namespace tarvela {

void Medidor::ponerMaestro(float v) {
    if (v == maestro_) return;
    maestro_ = v;
    emit maestroMovido();
}

void Medidor::ponerLimitando(bool v) {
    limitando_ = v;
    emit cambio();
}

void Medidor::ponerGrabado(double v) {
    const double antes = std::trunc(grabado_);
    grabado_ = v;
    // 2.98 to 3.01 notifies; 3.01 to 3.03 stays silent.
    if (std::trunc(v) != antes) emit cambio();
}

} // namespace tarvela
