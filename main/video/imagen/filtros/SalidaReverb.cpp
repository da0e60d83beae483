#include "video/imagen/filtros/SalidaReverb.h"

#include "video/imagen/NodoPixel.h"

namespace tarvela {

using namespace img;

namespace {

class NodoSalidaReverb : public NodoPixel {
public:
    NodoSalidaReverb(std::shared_ptr<const Nodo> g, std::shared_ptr<const Nodo> c)
        : NodoPixel({g, c}, g->extension.unido(c->extension), g->caja.unida(c->caja)) {}

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* g = e[0];
        const Px* c = e[1];
        const Px mitad{0.5f, 0.5f, 0.5f, 1.0f};
        for (int i = 0; i < n; ++i) {
            const Px s = g[i], d = c[i];
            const float as = s[canalA], ad = d[canalA];
            Px l = s + d - minimo(s * ad, d * as);
            l[canalA] = as + ad - as * ad;
            const Px m = l * mitad;
            out[i] = m + s - m * s;
        }
    }
};

} // namespace

Imagen salidaReverb(const Imagen& g, const Imagen& c) {
    if (g.vacia() && c.vacia()) return {};
    // An empty picture counts as transparent.
    const Imagen nada = Imagen::color({0, 0, 0, 0});
    const Imagen& a = g.vacia() ? nada : g;
    const Imagen& b = c.vacia() ? nada : c;
    return Imagen(std::make_shared<NodoSalidaReverb>(a.nodo(), b.nodo()));
}

} // namespace tarvela
