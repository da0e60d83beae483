#pragma once

// Any thread: plain values.

#include "video/imagen/Rectangulo.h"

#include <algorithm>
#include <cmath>

namespace tarvela::img {

// A box of whole pixels [x0, x1) × [y0, y1) of the image plane, y up: pixel (i, j) covers
// [i, i + 1] × [j, j + 1] and is evaluated at its centre (i + ½, j + ½). Boxes stay within
// ±limite, which stands for "unbounded" (the extent of a generator).
struct Caja {
    static constexpr int limite = 1 << 28;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static constexpr Caja infinita() { return {-limite, -limite, limite, limite}; }
    bool vacia() const { return x1 <= x0 || y1 <= y0; }
    int ancho() const { return vacia() ? 0 : x1 - x0; }
    int alto() const { return vacia() ? 0 : y1 - y0; }
    bool esInfinita() const {
        return x0 <= -limite || y0 <= -limite || x1 >= limite || y1 >= limite;
    }

    Caja interseccion(const Caja& o) const {
        const Caja c{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1),
                     std::min(y1, o.y1)};
        return c.vacia() ? Caja{} : c;
    }
    Caja unida(const Caja& o) const {
        if (vacia()) return o.vacia() ? Caja{} : o;
        if (o.vacia()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    // Grown by dx and dy pixels on each side, kept within ±limite.
    Caja agrandada(int dx, int dy) const {
        if (vacia()) return {};
        const auto lim = [](long v) { return int(std::clamp<long>(v, -limite, limite)); };
        return {lim(long(x0) - dx), lim(long(y0) - dy), lim(long(x1) + dx), lim(long(y1) + dy)};
    }
    bool contiene(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool operator==(const Caja&) const = default;
};

// A coordinate of the plane as a whole pixel index, kept within ±limite.
inline int entero(double v) {
    if (!(v > -Caja::limite)) return -Caja::limite;
    if (!(v < Caja::limite)) return Caja::limite;
    return int(v);
}
inline int suelo(double v) {
    return entero(std::floor(v));
}

// The pixels whose centres lie inside the rectangle.
inline Caja cajaDe(const Rectangulo& r) {
    if (r.esVacio()) return {};
    const Caja c{entero(std::ceil(r.x0 - 0.5)), entero(std::ceil(r.y0 - 0.5)),
                 entero(std::ceil(r.x1 - 0.5)), entero(std::ceil(r.y1 - 0.5))};
    return c.vacia() ? Caja{} : c;
}

// The pixels that a rectangle touches at all (its bounds rounded outwards).
inline Caja cajaQueToca(const Rectangulo& r) {
    if (r.esVacio()) return {};
    const Caja c{suelo(r.x0), suelo(r.y0), entero(std::ceil(r.x1)), entero(std::ceil(r.y1))};
    return c.vacia() ? Caja{} : c;
}

inline Rectangulo rectanguloDe(const Caja& c) {
    if (c.vacia()) return Rectangulo::vacio();
    if (c.esInfinita()) return Rectangulo::infinito();
    return {double(c.x0), double(c.y0), double(c.x1), double(c.y1)};
}

} // namespace tarvela::img
