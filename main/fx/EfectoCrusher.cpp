#include "fx/EfectoCrusher.h"

#include "fx/utilidadesFX.h"

#include <cmath>

namespace tarvela {

void EfectoCrusher::limpiar() {
    hL = hR = 0;
    fase = 1;
}

void EfectoCrusher::procesarHumedo(float* L, float* R, int n, Pulso) {
    const float bits = bitsMax + (bitsMin - bitsMax) * p;
    const float escala = std::exp2(bits - 1);
    const float paso = 1 / ((factorMax - 1) * p * p + 1);
    // Rounds half away from zero. Adding exactly one half could itself round a value just
    // below one half up to the next step; the constant below it cannot.
    const auto cuantizar = [escala](float x) {
        const float v = x * escala;
        return std::trunc(v + std::copysign(0.49999997f, v)) / escala;
    };
    for (int i = 0; i < n; ++i) {
        fase += paso;
        if (fase >= 1) {
            fase -= 1;
            hL = cuantizar(L[i]);
            hR = cuantizar(R[i]);
        }
        L[i] = fxLimitar(nivel * hL);
        R[i] = fxLimitar(nivel * hR);
    }
}

} // namespace tarvela
