// CIDissolveTransition: a cross-dissolve.
//
// inputImage and inputTargetImage (both required; an empty image counts as transparent),
// inputTime t (default 0), limited to 0…1 (not a number counts as 0). Every premultiplied
// component: o = (1 − t)·s + t·target. Extent: the union of both.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoPixel.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class NodoDisolver : public NodoPixel {
public:
    NodoDisolver(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> d, float t)
        : NodoPixel({s, d}, s->extension.unido(d->extension), s->caja.unida(d->caja)), t_(t) {}

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* s = e[0];
        const Px* d = e[1];
        const float t = t_, u = 1.0f - t_;
        for (int i = 0; i < n; ++i)
            out[i] = s[i] * u + d[i] * t;
    }

private:
    float t_;
};

} // namespace

Imagen filtroDisolver(const Parametros& p) {
    if (!p.tieneImagen(clave::imagen) || !p.tieneImagen(clave::destino)) return {};
    const Imagen s = p.imagen(clave::imagen), d = p.imagen(clave::destino);
    double t = p.numero(clave::tiempo, 0);
    t = std::isnan(t) ? 0 : std::clamp(t, 0.0, 1.0);
    if (t == 0) return s;
    if (t == 1) return d;
    if (s.vacia()) return d.multiplicada(t);
    if (d.vacia()) return s.multiplicada(1 - t);
    return Imagen(std::make_shared<NodoDisolver>(s.nodo(), d.nodo(), float(t)));
}

} // namespace tarvela
