/*
 * Swaps sounds into a pad and mixes them out frame by frame, with posicion as both the play cursor
 * and the idle flag.
 */
#include "audio/PadRT.h"

#include <utility>

namespace tarvela {

std::vector<float> PadRT::instalar(std::vector<float> nuevas, float vol, bool mant) {
    std::swap(muestras, nuevas);
    volumen = vol;
    mantener = mant;
    posicion = -1;
    return nuevas;
}

void PadRT::sumar(float* l, float* r, int n, float samplerVolumen) {
    if (posicion < 0) return;
    // An odd trailing sample is ignored: 7 samples make 3 frames. An empty sound stops before any
    // read.
    const int frames = static_cast<int>(muestras.size() / 2);
    const float* m = muestras.data();
    for (int k = 0; k < n; ++k) {
        if (posicion >= frames) {
            posicion = -1;
            return;
        }
        l[k] += m[2 * posicion] * volumen * samplerVolumen;
        r[k] += m[2 * posicion + 1] * volumen * samplerVolumen;
        ++posicion;
    }
}

} // namespace tarvela
