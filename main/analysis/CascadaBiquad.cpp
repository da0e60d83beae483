#include "analysis/CascadaBiquad.h"

#include <algorithm>

namespace tarvela {

// With the section count fixed at compile time every sample runs through the whole
// cascade in registers, and the sections' recurrences overlap from one sample to the next.
template <int K> void CascadaBiquad::filtrarCon(const float* entrada, float* salida, int64_t n) {
    std::array<SeccionBiquad, K> s;
    std::array<double, K> z1, z2;
    std::copy_n(secciones_.begin(), K, s.begin());
    std::copy_n(z1_.begin(), K, z1.begin());
    std::copy_n(z2_.begin(), K, z2.begin());
    for (int64_t i = 0; i < n; ++i) {
        double x = entrada[i];
        for (int k = 0; k < K; ++k) {
            const double y = s[k].b0 * x + z1[k];
            z1[k] = s[k].b1 * x - s[k].a1 * y + z2[k];
            z2[k] = s[k].b2 * x - s[k].a2 * y;
            x = y;
        }
        salida[i] = static_cast<float>(x);
    }
    std::copy_n(z1.begin(), K, z1_.begin());
    std::copy_n(z2.begin(), K, z2_.begin());
}

void CascadaBiquad::filtrar(const float* entrada, float* salida, int64_t n) {
    switch (cuantas_) {
    case 1:
        filtrarCon<1>(entrada, salida, n);
        break;
    case 2:
        filtrarCon<2>(entrada, salida, n);
        break;
    case 3:
        filtrarCon<3>(entrada, salida, n);
        break;
    case 4:
        filtrarCon<4>(entrada, salida, n);
        break;
    default:
        std::copy_n(entrada, n, salida);
        break;
    }
}

} // namespace tarvela
