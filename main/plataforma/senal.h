#pragma once

// Any thread: pure functions of their arguments.
// Vector helpers of the analysis, written as plain loops so that every result is the same
// on every machine (sums run in index order).

#include <cstddef>
#include <span>
#include <vector>

namespace tarvela {

// Periodic Hann window of n points with peak 1: w[i] = 0.5·(1 − cos(2πi/n)).
std::vector<float> ventanaHann(std::size_t n);

// Σ a[i]·b[i] over the shorter of the two, accumulated in single precision.
float productoEscalar(std::span<const float> a, std::span<const float> b);

} // namespace tarvela
