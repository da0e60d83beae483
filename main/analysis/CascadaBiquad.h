#pragma once

// Not shared: each cascade belongs to one analysis job on one background thread.

#include <array>
#include <cstdint>

namespace tarvela {

// One second-order section: the coefficients normalised by a0, in transposed direct form II.
struct SeccionBiquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// Up to four sections in series with a state that carries over from one call to the next,
// so a long signal can be filtered chunk by chunk. The arithmetic is double precision;
// the samples in and out are single precision.
class CascadaBiquad {
public:
    static constexpr int maxSecciones = 4;

    void anadir(const SeccionBiquad& s) {
        if (cuantas_ < maxSecciones) secciones_[cuantas_++] = s;
    }
    int secciones() const { return cuantas_; }

    // `entrada` and `salida` may be the same buffer.
    void filtrar(const float* entrada, float* salida, int64_t n);

private:
    template <int K> void filtrarCon(const float* entrada, float* salida, int64_t n);

    std::array<SeccionBiquad, maxSecciones> secciones_{};
    std::array<double, maxSecciones> z1_{}, z2_{};
    int cuantas_ = 0;
};

} // namespace tarvela
