#pragma once

#include <cstddef>

namespace tarvela::pruebas {

// The frequency of the strongest partial of a signal: Hann window, real FFT, parabolic
// interpolation around the peak bin. Good to a small fraction of a bin.
double frecuenciaDominante(const float* x, std::size_t n, double sr);

} // namespace tarvela::pruebas
