#pragma once

// Kernels: see Nodo.h for the threads.

#include "video/imagen/NodoPixel.h"

#include <array>

namespace tarvela::img {

// The columns of a linear colour operation on the premultiplied pixel p (lanes b, g, r, a):
// out = m[canalB]·p_b + m[canalG]·p_g + m[canalR]·p_r + m[canalA]·p_a.
using Columnas = std::array<Px, 4>;

// A per-pixel operation that is linear in the premultiplied pixel: colour matrices that keep
// alpha, hue turns, inversion, colour controls. Made on a linear operation, it folds into it
// (the product of the two matrices, in double), so a chain of them costs one; the float
// rounding of the folded product differs from the step by step one in the last bits.
// `excede`: whether values may leave 0…1 (for an input within 0…1).
std::shared_ptr<const Nodo> nodoLineal(std::shared_ptr<const Nodo> entrada, const Columnas& m,
                                       bool excede);

} // namespace tarvela::img
