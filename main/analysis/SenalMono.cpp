#include "analysis/SenalMono.h"

#include "audio/FuentePCM.h"

#include <algorithm>
#include <cstring>

namespace tarvela {

SenalMono::SenalMono(std::span<const float> muestras)
    : muestras_(muestras.data()), n_(static_cast<int64_t>(muestras.size())) {}

SenalMono::SenalMono(const int16_t* estereo, int64_t frames)
    : estereo_(estereo), n_(std::max<int64_t>(0, frames)) {}

SenalMono::SenalMono(const FuentePCM& pista) : SenalMono(pista.datos(), pista.frames()) {}

const float* SenalMono::leer(int64_t desde, int64_t cuantos, float* destino) const {
    if (muestras_) return muestras_ + desde;
    const int16_t* p = estereo_ + 2 * desde;
    int64_t i = 0;
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Every analysis step mixes the whole track again, so four frames are mixed at a time
    // in vector registers, each frame read as one 32-bit word (left in the low half): the
    // same exact integer sums, conversions and power-of-two scaling as one at a time below.
    using Enteros = int32_t __attribute__((vector_size(16)));
    using Reales = float __attribute__((vector_size(16)));
    for (; i + 4 <= cuantos; i += 4) {
        Enteros w;
        std::memcpy(&w, p + 2 * i, sizeof w);
        const Enteros suma = ((w << 16) >> 16) + (w >> 16);
        const Reales y = __builtin_convertvector(suma, Reales) / 65536.0f;
        std::memcpy(destino + i, &y, sizeof y);
    }
#endif
    for (; i < cuantos; ++i) {
        destino[i] = static_cast<float>(static_cast<int32_t>(p[2 * i]) + p[2 * i + 1]) / 65536.0f;
    }
    return destino;
}

} // namespace tarvela
