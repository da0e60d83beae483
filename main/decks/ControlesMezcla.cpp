/*
 * Holds the master section's positions and passes them on to the engine. Each setter drops a
 * non-finite value, stores the rest and emits cambio, then stops there if no engine is set.
 * Maestro and the cue values go into the mixer under its lock.
 */
#include "decks/ControlesMezcla.h"

#include "audio/MezcladorRT.h"
#include "decks/Motor.h"

#include <cmath>

namespace tarvela {

Motor* ControlesMezcla::motor() const {
    return motor_;
}

void ControlesMezcla::ponerMotor(Motor* m) {
    motor_ = m;
}

void ControlesMezcla::ponerCrossfader(double v) {
    if (!std::isfinite(v)) return;
    const double anterior = crossfader_;
    crossfader_ = v;
    emit cambio();
    // Observers hear of an unchanged position too, but it must not run the fader start again.
    if (v == anterior || !motor_) return;
    motor_->aplicarVolumenes();
    motor_->faderStart(anterior);
}

void ControlesMezcla::ponerCrossfaderVideo(double v) {
    if (!std::isfinite(v)) return;
    // Nothing is pushed here, as the video engine reads this value on its own tick.
    crossfaderVideo_ = v;
    emit cambio();
}

void ControlesMezcla::ponerMaestro(double v) {
    if (!std::isfinite(v)) return;
    maestro_ = v;
    emit cambio();
    if (!motor_) return;
    MezcladorRT& m = motor_->mezclador();
    m.candado.con([&] { m.maestro = float(maestro_); });
}

void ControlesMezcla::ponerCueMezcla(double v) {
    if (!std::isfinite(v)) return;
    cueMezcla_ = v;
    emit cambio();
    if (!motor_) return;
    MezcladorRT& m = motor_->mezclador();
    m.candado.con([&] { m.cueMezcla = float(cueMezcla_); });
}

void ControlesMezcla::ponerCueVolumen(double v) {
    if (!std::isfinite(v)) return;
    cueVolumen_ = v;
    emit cambio();
    if (!motor_) return;
    MezcladorRT& m = motor_->mezclador();
    m.candado.con([&] { m.cueVolumen = float(cueVolumen_); });
}

} // namespace tarvela
