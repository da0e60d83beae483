#pragma once

// Kernels: see Nodo.h for the threads.
//
// What the compositing filters and blend modes share: two pictures, inputImage (the source
// s) and inputBackgroundImage (the background d), both required (an empty image counts as
// transparent), combined pixel by pixel on premultiplied values. The extent is the union of
// the inputs' (the engine crops).

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoPixel.h"

namespace tarvela::img {

// Op provides `static Px en(Px s, Px d)`.
template <typename Op> class NodoComposicion : public NodoPixel {
public:
    // `caja`: where the result may differ from transparent; `pasa`: the input returned
    // unchanged where the other is transparent (NodoPixel::entradaQuePasa), or −1.
    NodoComposicion(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> d, const Caja& caja,
                    int pasa)
        : NodoPixel({s, d}, s->extension.unido(d->extension), caja), pasa_(pasa) {}

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* s = e[0];
        const Px* d = e[1];
        for (int i = 0; i < n; ++i)
            out[i] = Op::en(s[i], d[i]);
    }
    int entradaQuePasa() const override { return pasa_; }

private:
    int pasa_;
};

// The filter of a blend mode that gives back the background where the source is
// transparent and the source where the background is (screen, lighten, hard light, …).
template <typename Op> Imagen mezclaSeparable(const Parametros& p) {
    if (!p.tieneImagen(clave::imagen) || !p.tieneImagen(clave::fondo)) return {};
    const Imagen s = p.imagen(clave::imagen), d = p.imagen(clave::fondo);
    if (s.vacia()) return d;
    if (d.vacia()) return s;
    return Imagen(std::make_shared<NodoComposicion<Op>>(s.nodo(), d.nodo(),
                                                        s.nodo()->caja.unida(d.nodo()->caja), 1));
}

} // namespace tarvela::img
