#pragma once

// Any thread: reads a raster that nobody writes during the render.

#include "video/imagen/Nodo.h"

namespace tarvela::img {

// Where a transform or a deformation takes its samples: a raster with the box of its valid
// pixels; outside that box the source is transparent, or, for a clamp to extent, repeats
// its edge pixels. A generator (puntual evaluator) is evaluated at the point instead.
struct Fuente {
    const Raster* r = nullptr;
    Caja valida;
    bool sujetar = false;
    const Evaluador* puntual = nullptr;

    Px pixel(int x, int y) const {
        if (sujetar) {
            x = std::clamp(x, valida.x0, valida.x1 - 1);
            y = std::clamp(y, valida.y0, valida.y1 - 1);
        } else if (!valida.contiene(x, y)) {
            return Px{};
        }
        return r->pixel(x, y);
    }
};

// The source of the samples of evaluator e: its raster (materialised when needed), the
// raster it clamps, or e itself when it is a generator. An empty source when e's roi is
// empty.
Fuente fuenteDe(Preparacion& p, const Evaluador& e);

// Bilinear sample at point (x, y) of the plane; pixel centres sit at +½.
inline Px bilineal(const Fuente& f, double x, double y) {
    if (f.puntual) return f.puntual->punto(x, y);
    if (!f.r) return Px{};
    double u = x - 0.5, v = y - 0.5;
    u = std::clamp(u, -double(Caja::limite), double(Caja::limite));
    v = std::clamp(v, -double(Caja::limite), double(Caja::limite));
    int i = int(u), j = int(v);
    if (u < i) --i;
    if (v < j) --j;
    const float fx = float(u - i), fy = float(v - j);
    Px p00, p10, p01, p11;
    const Caja& c = f.valida;
    if (i >= c.x0 && i + 1 < c.x1 && j >= c.y0 && j + 1 < c.y1) {
        p00 = f.r->pixel(i, j);
        p10 = f.r->pixel(i + 1, j);
        p01 = f.r->pixel(i, j + 1);
        p11 = f.r->pixel(i + 1, j + 1);
    } else {
        p00 = f.pixel(i, j);
        p10 = f.pixel(i + 1, j);
        p01 = f.pixel(i, j + 1);
        p11 = f.pixel(i + 1, j + 1);
    }
    const Px abajo = p00 + (p10 - p00) * fx;
    const Px arriba = p01 + (p11 - p01) * fx;
    return abajo + (arriba - abajo) * fy;
}

// The pixel containing point (x, y).
inline Px cercano(const Fuente& f, double x, double y) {
    if (f.puntual) return f.puntual->punto(std::floor(x) + 0.5, std::floor(y) + 0.5);
    if (!f.r) return Px{};
    return f.pixel(suelo(x), suelo(y));
}

} // namespace tarvela::img
