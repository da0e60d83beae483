#pragma once

// Not shared: an FXSVF is a value inside the object that owns it (an effect, run on the
// render thread, or a synthesis task). All members run on the owner's thread.

#include "fx/utilidadesFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela {

// State-variable filter integrated with the trapezoidal rule (topology-preserving form):
// stable for any cut-off and Q that `ajustar` accepts, and cheap to retune every block.
struct FXSVF {
    float ic1 = 0, ic2 = 0;
    float k = 1.414f;
    float a1 = 1, a2 = 0, a3 = 0;

    struct Salidas {
        float lp, bp, hp;
    };

    void ajustar(float f, float q, float sr) {
        const float fc = std::min(std::max(f, 10.0f), 0.45f * sr);
        const float g = std::tan(std::numbers::pi_v<float> * fc / sr);
        k = 1 / std::max(q, 0.3f);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    Salidas paso(float x) {
        const float u3 = x - ic2;
        const float u1 = a1 * ic1 + a2 * u3;
        const float u2 = ic2 + a2 * ic1 + a3 * u3;
        ic1 = fxSinDen(2 * u1 - ic1);
        ic2 = fxSinDen(2 * u2 - ic2);
        return {u2, u1, x - k * u1 - u2};
    }

    float lp(float x) { return paso(x).lp; }
    float hp(float x) { return paso(x).hp; }
    // Scaled by k so that the centre frequency passes at unity gain.
    float bp(float x) { return k * paso(x).bp; }

    void limpiar() { ic1 = ic2 = 0; }
};

} // namespace tarvela
