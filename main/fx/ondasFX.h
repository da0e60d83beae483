#pragma once

// Any thread: pure functions for the beat-synchronised sweeps of the effects.

#include "fx/utilidadesFX.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace tarvela {

// Raised cosine of a phase in [0, 1): 0 at the start of a cycle, 1 at its middle.
inline float fxCampana(double fase) {
    return 0.5f - 0.5f * std::cos(fxDosPi * static_cast<float>(fase));
}

// The entry of a table of beat divisions that the control picks (equal ranges, the last
// entry also taking 1).
template <std::size_t N> double fxDivision(const std::array<double, N>& divs, float p) {
    return divs[fxIndice(p, static_cast<int>(N))];
}

} // namespace tarvela
