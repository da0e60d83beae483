/*
 * Turns a corner frequency and a Q into low-pass or high-pass coefficients, divided by a0
 * beforehand so that the filter loop needs no division.
 */
#include "audio/Biquad.h"

#include <algorithm>
#include <numbers>

namespace tarvela {

void Biquad::configurar(Tipo tipo, double frecuencia, double q, double sr) {
    // At 44100 Hz a request for 20000 Hz is held at 19845.
    const double f = std::min(0.45 * sr, std::max(10.0, frecuencia));
    const double w = 2 * std::numbers::pi * f / sr;
    const double s = std::sin(w);
    const double c = std::cos(w);
    const double alfa = s / (2 * q);
    const double a0 = 1 + alfa;
    if (tipo == Tipo::pasoBajo) {
        b0 = b2 = static_cast<float>(((1 - c) / 2) / a0);
        b1 = static_cast<float>((1 - c) / a0);
    } else {
        b0 = b2 = static_cast<float>(((1 + c) / 2) / a0);
        b1 = static_cast<float>(-(1 + c) / a0);
    }
    a1 = static_cast<float>((-2 * c) / a0);
    a2 = static_cast<float>((1 - alfa) / a0);
}

} // namespace tarvela
