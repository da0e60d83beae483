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

    // Within 1e-5 of the target, or as close as single precision lets the steps get: rising
    // towards 1 the last steps round away about 2e-5 short of it.
    bool quieto() const {
        return std::fabs(actual - objetivo) < 1e-5f ||
               actual + (objetivo - actual) * paso == actual;
    }
};

} // namespace tarvela
