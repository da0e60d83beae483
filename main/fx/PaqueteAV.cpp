/*
 * Turns the echo and the gate into presets by overwriting inherited fields.
 */
#include "fx/PaqueteAV.h"

namespace tarvela {

void EfectoEchoAV::configurar(const Pulso& pulso) {
    // The base runs first, so the values set below are the ones that stay.
    EfectoEco::configurar(pulso);
    pingPong = true;
    realim = 0.55f;
}

EfectoStrobeAV::EfectoStrobeAV(double sampleRate) : EfectoGate(sampleRate, tipo) {
    divs = divsStrobe;
    ciclo = 0.4;
}

} // namespace tarvela
