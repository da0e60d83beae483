#pragma once

// Inputs read alike by several filters, with the same defaults and the same repair of values
// that are not numbers.

#include "video/imagen/Parametros.h"

#include <algorithm>
#include <cmath>

namespace tarvela::img {

// inputCenter: (150, 150) when missing or not finite.
inline Vector centroDe(const Parametros& p) {
    const Vector c = p.vector(clave::centro, {150, 150});
    if (!std::isfinite(c.x()) || !std::isfinite(c.y())) return {150, 150};
    return c;
}

// inputScale as the size of a block in pixels: default 8, at least 1 (not a number counts as
// 1), at most 1e6.
inline double tamanoBloque(const Parametros& p) {
    double s = p.numero(clave::escala, 8);
    if (!(s >= 1)) s = 1;
    return std::min(s, 1e6);
}

} // namespace tarvela::img
