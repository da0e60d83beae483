#pragma once

// One thread at a time (its owner guards it).

#include <algorithm>
#include <limits>

namespace tarvela {

// The clock of a clip: time = anchor + rate × (host time − host time of the anchor), held
// within 0 … duration. Every change of rate and every seek re-anchors it, so a rate change
// never moves the picture. At either end of the clip it stands still, as a player that
// pauses at the end.
class RelojClip {
public:
    void ponerDuracion(double segundos) { duracion_ = segundos; }
    double duracion() const { return duracion_; }

    double tiempo(double ahora) const {
        return std::clamp(ancla_ + velocidad_ * (ahora - anclaAnfitrion_), 0.0, duracion_);
    }

    // The rate in force at host time `ahora`: 0 once the clip has run into one of its ends.
    double velocidad(double ahora) const {
        const double t = tiempo(ahora);
        if ((velocidad_ > 0 && t >= duracion_) || (velocidad_ < 0 && t <= 0)) return 0;
        return velocidad_;
    }
    // The rate last set, whether or not the clip stands at an end.
    double velocidadPedida() const { return velocidad_; }

    void ponerVelocidad(double v, double ahora) {
        anclar(tiempo(ahora), ahora);
        velocidad_ = v;
    }

    void anclar(double tiempo, double ahora) {
        ancla_ = std::clamp(tiempo, 0.0, duracion_);
        anclaAnfitrion_ = ahora;
    }

private:
    double ancla_ = 0;
    double anclaAnfitrion_ = 0;
    double velocidad_ = 0;
    double duracion_ = std::numeric_limits<double>::infinity();
};

} // namespace tarvela
