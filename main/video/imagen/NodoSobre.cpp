#include "video/imagen/NodoPixel.h"
#include "video/imagen/Nodos.h"

namespace tarvela::img {

namespace {

// Source-over (Porter–Duff): o = s + d·(1 − αs), on all four premultiplied components.
class NodoSobre : public NodoPixel {
public:
    NodoSobre(PNodo s, PNodo d)
        : NodoPixel({s, d}, s->extension.unido(d->extension), s->caja.unida(d->caja)) {}
    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* s = e[0];
        const Px* d = e[1];
        for (int i = 0; i < n; ++i)
            out[i] = s[i] + d[i] * (1.0f - s[i][canalA]);
    }
    int entradaQuePasa() const override { return 1; }
};

} // namespace

PNodo nodoSobre(PNodo s, PNodo d) {
    return std::make_shared<NodoSobre>(std::move(s), std::move(d));
}

} // namespace tarvela::img
