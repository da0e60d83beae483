// The deck's 1/60 s step: the model's copies follow the player.

#include "decks/Deck.h"

#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "library/Biblioteca.h"

#include <cmath>

namespace tarvela {

namespace {

// Moves smaller than these are not published.
constexpr double umbralPosicion = 0.0004; // seconds
constexpr float umbralNivel = 0.003f;
// Slower than this (scratching, a dying ramp) does not count as being heard.
constexpr double velocidadAudible = 0.1;

} // namespace

void Deck::tick(double dt) {
    bool fin = false, toca = false;
    double pos = 0, vel = 0;
    float pico = 0;
    rt_->candado.con([&] {
        fin = rt_->eventoFin;
        rt_->eventoFin = false;
        pos = rt_->posicionOida() / rt_->sr;
        toca = rt_->tocando;
        pico = rt_->tomarPico();
        vel = rt_->velActual;
    });

    if (std::fabs(pos - posicion_) > umbralPosicion) ponerPosicion(pos);

    if (toca != tocando_) {
        ponerTocando(toca);
        if (motor_) motor_->video().alCambiarTransporte(*this);
    }

    // A new peak shows at once; otherwise the level falls by 15 % a tick, and a fall too
    // small to publish comes to rest at 0 once the deck is silent.
    const float caida = 0.85f * nivel_;
    const float m = pico > caida ? pico : caida;
    if (std::fabs(m - nivel_) > umbralNivel)
        ponerNivel(m);
    else if (pico < umbralNivel && m < nivel_)
        ponerNivel(0);

    if (fin && motor_) motor_->pistaTermino(*this);

    leerLoop();

    if (slicer_ && !slicerLoop_ && !sliceActivo_ && bpm() > 0) {
        const double e = mover(slicerInicio_, slicerBeats_);
        if (e <= posicion_ || slicerInicio_ > posicion_) fijarRegionSlicer();
    }

    if (!toca || !(std::fabs(vel) > velocidadAudible) || !motor_ || !motor_->platoAudible(*this))
        return;
    if (registradoEnHistorial_ || !pista_) return;
    tiempoSonando_ += dt;
    if (tiempoSonando_ > segundosHistorial) {
        registradoEnHistorial_ = true;
        motor_->biblioteca().registrarEnHistorial(*pista_, id);
    }
}

} // namespace tarvela
