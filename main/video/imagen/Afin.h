#pragma once

// Any thread: plain values.

#include "video/imagen/Rectangulo.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

// An affine transform of the plane: x′ = a·x + c·y + tx, y′ = b·x + d·y + ty.
struct Afin {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Afin identidad() { return {}; }
    static constexpr Afin traslacion(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static constexpr Afin escala(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn +x towards +y (counter-clockwise as displayed).
    static Afin rotacion(double radianes) {
        const double co = std::cos(radianes), s = std::sin(radianes);
        return {co, s, -s, co, 0, 0};
    }

    // This transform followed by t.
    constexpr Afin luego(const Afin& t) const {
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    constexpr double determinante() const { return a * d - b * c; }
    bool invertible() const {
        const double det = determinante();
        return std::isfinite(det) && det != 0 && std::isfinite(tx) && std::isfinite(ty);
    }
    // Only meaningful when invertible().
    Afin inversa() const {
        const double det = determinante();
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    constexpr double x(double px, double py) const { return a * px + c * py + tx; }
    constexpr double y(double px, double py) const { return b * px + d * py + ty; }
    constexpr bool esIdentidad() const { return *this == Afin{}; }
    constexpr bool esTraslacion() const { return a == 1 && b == 0 && c == 0 && d == 1; }

    // The bounding box of the transformed rectangle.
    Rectangulo aplicar(const Rectangulo& r) const {
        if (r.esVacio()) return Rectangulo::vacio();
        if (r.esInfinito()) return esTraslacion() ? r : Rectangulo::infinito();
        const double xs[4] = {x(r.x0, r.y0), x(r.x1, r.y0), x(r.x0, r.y1), x(r.x1, r.y1)};
        const double ys[4] = {y(r.x0, r.y0), y(r.x1, r.y0), y(r.x0, r.y1), y(r.x1, r.y1)};
        return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
    }
    constexpr bool operator==(const Afin&) const = default;
};

} // namespace tarvela
