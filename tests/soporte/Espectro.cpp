/*
 * Windows the samples, transforms them and refines the strongest bin by a parabola through three
 * log magnitudes.
 */
#include "soporte/Espectro.h"

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <vector>

namespace tarvela::pruebas {

double frecuenciaDominante(const float* x, std::size_t n, double sr) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = x[i] * static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1)));
    std::vector<std::complex<float>> s(n / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(
        static_cast<int>(n), v.data(), reinterpret_cast<fftwf_complex*>(s.data()), FFTW_ESTIMATE);
    fftwf_execute(plan);
    fftwf_destroy_plan(plan);
    std::size_t k = 1;
    // Leaves out the first and last bins, so that k - 1 and k + 1 exist below.
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        if (std::abs(s[i]) > std::abs(s[k])) k = i;
    const double a = std::log(std::abs(s[k - 1]) + 1e-12);
    const double b = std::log(std::abs(s[k]) + 1e-12);
    const double c = std::log(std::abs(s[k + 1]) + 1e-12);
    const double d = 0.5 * (a - c) / (a - 2 * b + c);
    // With n = 4410 at 44100 Hz, k = 100 and d = 0.25 give 1002.5 Hz.
    return (static_cast<double>(k) + d) * sr / static_cast<double>(n);
}

} // namespace tarvela::pruebas
