#pragma once

// Not shared: each tape belongs to one effect. Created on the thread that creates the
// effect; every other member runs on the render thread and never allocates.

#include "fx/MarcoFX.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace tarvela {

// Stereo tape that records without pause and is played by a movable head. A jump of the
// head crossfades from the old position so that it does not click. Positions are absolute
// frame counts since creation and never wrap.
class FXCinta {
public:
    FXCinta(double sr, double segundos, double fundidoMs = 5);
    FXCinta(const FXCinta&) = delete;
    FXCinta& operator=(const FXCinta&) = delete;

    void escribir(float l, float r) {
        const int64_t i = w & mask;
        L_[i] = l;
        R_[i] = r;
        limpia_ = false;
        ++w;
    }

    // The frame under the head; advances the head (and the old one while crossfading).
    MarcoFX leer() {
        MarcoFX m = muestra(pos);
        if (fundido > 0) {
            const MarcoFX v = muestra(posV);
            m.l = m.l * (1 - fundido) + v.l * fundido;
            m.r = m.r * (1 - fundido) + v.r * fundido;
            fundido = std::max(0.0f, fundido - pasoF);
            posV += velV;
        }
        pos += vel;
        return m;
    }

    // The frame at an absolute position, held within the frames the tape still keeps.
    MarcoFX muestra(double x) const {
        const double ultimo = static_cast<double>(w - 1);
        x = std::clamp(x, ultimo - maxRetardo, ultimo);
        const double piso = std::floor(x);
        const int64_t n = static_cast<int64_t>(piso);
        const float f = static_cast<float>(x - piso);
        const int64_t i0 = n & mask, i1 = (n + 1) & mask;
        return {L_[i0] + (L_[i1] - L_[i0]) * f, R_[i0] + (R_[i1] - R_[i0]) * f};
    }

    // Jumps the head to `retardo` frames behind the write position.
    void saltar(double retardo, double velocidad = 1) {
        saltarA(static_cast<double>(w) - retardo, velocidad);
    }
    void saltarA(double posicion, double velocidad = 1) {
        posV = pos;
        velV = vel;
        fundido = 1;
        pos = posicion;
        vel = velocidad;
    }
    // Jumps only when the head is not already there at normal speed.
    void irA(double retardoDeseado) {
        if (std::fabs(static_cast<double>(w) - pos - retardoDeseado) > 0.5 || vel != 1)
            saltar(retardoDeseado, 1);
    }
    double retardo() const { return static_cast<double>(w) - pos; }

    // Zeroes the tape unless nothing was recorded since it was last zeroed (see
    // FXLinea::limpiar), and ends a crossfade.
    void limpiar();

    const int64_t tam;
    const int64_t mask;
    int64_t w = 0;
    double pos = 0;
    double vel = 1;
    double posV = 0;
    double velV = 1;
    float fundido = 0;
    const float pasoF;
    const double maxRetardo;

private:
    std::unique_ptr<float[]> L_, R_;
    bool limpia_ = true;
};

} // namespace tarvela
