#pragma once

// Not shared: each Suave belongs to the object whose lock guards it.

#include "audio/unidades.h"

#include <cmath>

namespace tarvela {

// One-pole smoother: each step covers the fraction `paso` of the remaining distance.
// Owners set `objetivo` directly.
struct Suave {
    float actual = 0;
    float objetivo = 0;
    float paso = 0;

    Suave() = default;
    explicit Suave(float v, double ms = 15, double sr = frecuenciaMotor)
        : actual(v), objetivo(v),
          paso(static_cast<float>(1.0 - std::exp(-1.0 / (ms * 0.001 * sr)))) {}

    float siguiente() {
        actual = actual + (objetivo - actual) * paso;
        return actual;
    }

    bool quieto() const { return std::fabs(actual - objetivo) < 1e-5f; }
};

} // namespace tarvela
