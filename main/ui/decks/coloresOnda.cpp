/*
 * Turns waveform amplitudes and band levels into colours. One ramp of 24 steps is built on first
 * use as QColor values and again as pixel words, both indexed by the step indiceNivel returns.
 * Band colours skip the ramp: they are mixed straight from the stored bytes.
 */
#include "ui/decks/coloresOnda.h"

#include <algorithm>
#include <cmath>

namespace tarvela::coloresOnda {

const std::array<QColor, pasosNivel>& paletaNivel() {
    static const std::array<QColor, pasosNivel> p = [] {
        std::array<QColor, pasosNivel> c;
        for (int i = 0; i < pasosNivel; ++i) {
            const double f = double(i) / (pasosNivel - 1);
            // Held as red, green and blue: a fill converts any other colour at every use.
            c[size_t(i)] =
                QColor::fromHsvF(float((1 - f) * 0.33), 0.95f, float(0.75 + 0.25 * f)).toRgb();
        }
        return c;
    }();
    return p;
}

const std::array<uint32_t, pasosNivel>& rgbaNivel() {
    static const std::array<uint32_t, pasosNivel> p = [] {
        std::array<uint32_t, pasosNivel> w;
        for (size_t i = 0; i < w.size(); ++i) {
            const QColor& c = paletaNivel()[i];
            w[i] = rgba(c.redF(), c.greenF(), c.blueF());
        }
        return w;
    }();
    return p;
}

int indiceNivel(float amplitud) {
    // The clamp to 23 comes before the conversion to int, since a float too large for an int has
    // no defined result.
    const float v = std::pow(amplitud, 0.85f) * 23.99f;
    // NaN (a negative amplitude) reads as silence.
    if (!(v >= 0)) return 0;
    return std::min(int(std::min(v, 23.0f)), pasosNivel - 1);
}

RGB colorBandas(std::span<const uint8_t> bandas, std::size_t i) {
    // Whole entries only: with 10 bytes there are two, and i = 2 already gets the fixed colour.
    if (i >= bandas.size() / 4) return {0.5, 0.6, 0.8};
    const double b0 = bandas[4 * i], b1 = bandas[4 * i + 1], b2 = bandas[4 * i + 2],
                 b3 = bandas[4 * i + 3];
    // The floors of 1 here and 0.001 below keep silence from dividing by zero. Bands (200, 0, 0,
    // 0) give (1, 0.18, 0.15).
    const double t = std::max(b0 + b1 + b2 + b3, 1.0);
    const double r = (b0 + b1 + 0.2 * b2 + 0.25 * b3) / t;
    const double g = (0.18 * b0 + 0.85 * b1 + 0.9 * b2 + 0.55 * b3) / t;
    const double b = (0.15 * b0 + 0.1 * b1 + 0.35 * b2 + 1.0 * b3) / t;
    const double m = std::max({r, g, b, 0.001});
    return {r / m, g / m, b / m};
}

uint32_t rgba(double r, double g, double b) {
    const auto byte = [](double v) {
        // std::round rounds halves away from zero; NaN becomes 0.
        const double x = std::round(v * 255);
        // Both comparisons fail for NaN, which therefore ends as 0.
        return uint32_t(x >= 255 ? 255 : x > 0 ? x : 0);
    };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | 0xffu << 24;
}

} // namespace tarvela::coloresOnda
