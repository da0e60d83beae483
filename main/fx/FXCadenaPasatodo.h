#pragma once

// Not shared: each chain belongs to one effect. Created on the thread that creates the
// effect; procesar/limpiar run on the render thread and never allocate.

#include "fx/utilidadesFX.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace tarvela {

// First-order all-pass stages in series with a soft-limited feedback around the chain.
class FXCadenaPasatodo {
public:
    explicit FXCadenaPasatodo(int capacidad);
    FXCadenaPasatodo(const FXCadenaPasatodo&) = delete;
    FXCadenaPasatodo& operator=(const FXCadenaPasatodo&) = delete;

    static float coef(float f, float sr) {
        const float t = std::tan(std::min(f, 0.45f * sr) * std::numbers::pi_v<float> / sr);
        return (t - 1) / (t + 1);
    }

    // Returns the chain's output before limiting; the limited value is fed back.
    float procesar(float x, float c, float realim) {
        float u = x + realim * ultimo;
        const int n = std::min(etapas, capacidad);
        for (int i = 0; i < n; ++i) {
            const float y = c * u + z_[i];
            z_[i] = fxSinDen(u - c * y);
            u = y;
        }
        ultimo = fxLimitar(u);
        return u;
    }

    void limpiar();

    const int capacidad;
    int etapas; // stages in use, 0 … capacidad
    float ultimo = 0;

private:
    std::unique_ptr<float[]> z_;
};

} // namespace tarvela
