#include "video/imagen/Nodo.h"

#include <algorithm>

namespace tarvela::img {

Px* Hilo::tomar(int n) {
    // Whole cache lines, so that every array starts aligned.
    const std::size_t k = (std::size_t(std::max(n, 1)) + 3) / 4 * 4;
    while (bloque_ < bloques_.size() && usado_ + k > bloques_[bloque_].capacidad) {
        ++bloque_;
        usado_ = 0;
    }
    if (bloque_ == bloques_.size()) {
        const std::size_t cap = std::max<std::size_t>(k, 1 << 15);
        bloques_.push_back({std::make_unique<Px[]>(cap), cap});
        usado_ = 0;
    }
    Px* p = bloques_[bloque_].px.get() + usado_;
    usado_ += k;
    return p;
}

void pedir(const Evaluador& e, Hilo& h, int y, int x0, int n, Px* out) {
    const Caja& r = e.roi;
    const int a = std::max(x0, r.x0), z = std::min(x0 + n, r.x1);
    if (y < r.y0 || y >= r.y1 || a >= z) {
        std::fill(out, out + n, Px{});
        return;
    }
    std::fill(out, out + (a - x0), Px{});
    e.fila(h, y, a, z - a, out + (a - x0));
    std::fill(out + (z - x0), out + n, Px{});
}

namespace {

// The raster holding e's pixels as they are and the box where it does: e's own, or, for a
// clamp (which leaves the pixels inside its edge box as they are), that of the picture it
// clamps.
const Raster* rasterPropio(const Evaluador& e, Caja& dentro) {
    dentro = e.roi;
    const Evaluador* f = &e;
    Caja borde;
    if (const Evaluador* s = e.raster() ? nullptr : e.sujeta(&borde)) {
        dentro = dentro.interseccion(borde).interseccion(s->roi);
        f = s;
    }
    const Raster* r = f->raster();
    if (r) dentro = dentro.interseccion(r->caja);
    return r;
}

} // namespace

const Px* enMemoria(const Evaluador& e, int y, int x0, int n) {
    Caja v;
    const Raster* r = rasterPropio(e, v);
    if (!r || !r->flotante || y < v.y0 || y >= v.y1 || x0 < v.x0 || x0 + n > v.x1) return nullptr;
    return r->filaFlot(y) + (x0 - r->caja.x0);
}

const Raster* raster8(const Evaluador& e, Caja& dentro) {
    const Raster* r = rasterPropio(e, dentro);
    return r && !r->flotante && !dentro.vacia() ? r : nullptr;
}

void Nodo::regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const {
    for (Caja& c : porEntrada)
        c = roi;
}

} // namespace tarvela::img
