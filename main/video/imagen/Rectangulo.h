#pragma once

// Any thread: plain values.

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvela {

// A size in pixels (the frame size, a picture size).
struct Tamano {
    double ancho = 0;
    double alto = 0;
    bool operator==(const Tamano&) const = default;
};

// An axis-aligned rectangle of the image plane (origin bottom-left, y up), kept as its
// bounds [x0, x1) × [y0, y1). Bounds may be infinite: the extent of a constant colour or
// a gradient is the whole plane. A rectangle without positive width and height is empty.
struct Rectangulo {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static constexpr Rectangulo de(double x, double y, double ancho, double alto) {
        return {x, y, x + ancho, y + alto};
    }
    static constexpr Rectangulo deTamano(Tamano t) { return {0, 0, t.ancho, t.alto}; }
    static constexpr Rectangulo infinito() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return {-inf, -inf, inf, inf};
    }
    static constexpr Rectangulo vacio() { return {}; }

    bool esVacio() const { return !(x1 > x0 && y1 > y0); }
    bool esInfinito() const {
        return std::isinf(x0) || std::isinf(y0) || std::isinf(x1) || std::isinf(y1);
    }
    double x() const { return x0; }
    double y() const { return y0; }
    double ancho() const { return esVacio() ? 0 : x1 - x0; }
    double alto() const { return esVacio() ? 0 : y1 - y0; }

    Rectangulo interseccion(const Rectangulo& o) const {
        const Rectangulo r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1),
                           std::min(y1, o.y1)};
        return r.esVacio() ? vacio() : r;
    }
    Rectangulo unido(const Rectangulo& o) const {
        if (esVacio()) return o.esVacio() ? vacio() : o;
        if (o.esVacio()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    // Grown by d on every side (d < 0 shrinks).
    Rectangulo agrandado(double d) const {
        if (esVacio()) return vacio();
        const Rectangulo r{x0 - d, y0 - d, x1 + d, y1 + d};
        return r.esVacio() ? vacio() : r;
    }
    bool contiene(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool operator==(const Rectangulo&) const = default;
};

} // namespace tarvela
