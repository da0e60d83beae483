#pragma once

// Not shared: each Biquad belongs to the object whose lock guards it and is changed in
// place by the render thread.

#include <cmath>

namespace tarvela {

// Stereo two-pole filter in transposed direct form II, single precision. The default
// value passes audio unchanged.
struct Biquad {
    enum class Tipo { pasoBajo, pasoAlto };

    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1l = 0, z2l = 0, z1r = 0, z2r = 0;

    // Sets the coefficients for a corner frequency held within [10 Hz, 0.45 sr];
    // the state is left as it is.
    void configurar(Tipo tipo, double frecuencia, double q, double sr);

    float l(float x) {
        const float y = b0 * x + z1l;
        z1l = b1 * x - a1 * y + z2l;
        z2l = b2 * x - a2 * y;
        return y;
    }

    float r(float x) {
        const float y = b0 * x + z1r;
        z1r = b1 * x - a1 * y + z2r;
        z2r = b2 * x - a2 * y;
        return y;
    }

    void limpiar() { z1l = z2l = z1r = z2r = 0; }

    // Called between blocks so that decaying state never turns denormal.
    void antiDenormal() {
        z1l = sinDenormal(z1l);
        z2l = sinDenormal(z2l);
        z1r = sinDenormal(z1r);
        z2r = sinDenormal(z2r);
    }

private:
    static float sinDenormal(float z) { return std::fabs(z) < 1e-20f ? 0.0f : z; }
};

} // namespace tarvela
