/*
 * Builds a window and a dot product for the analysis, with no state kept between calls.
 */
#include "plataforma/senal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela {

std::vector<float> ventanaHann(std::size_t n) {
    std::vector<float> w(n);
    // Dividing by n, not n − 1, makes it periodic: n = 4 gives 0, 0.5, 1, 0.5.
    for (std::size_t i = 0; i < n; ++i)
        w[i] = static_cast<float>(0.5 *
                                  (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                  static_cast<double>(n))));
    return w;
}

float productoEscalar(std::span<const float> a, std::span<const float> b) {
    const std::size_t n = std::min(a.size(), b.size());
    float s = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

} // namespace tarvela
