// CIBlendWithMask: two pictures mixed by a third.
//
// inputImage s, inputBackgroundImage d and inputMaskImage (all three required; an empty image
// counts as transparent). With m the green component of the mask pixel as it is stored
// (premultiplied; the masks of the engine are opaque greys), every premultiplied component is
// o = m·s + (1 − m)·d: the image where the mask is white, the background where it is black
// or transparent. Extent: the union of the image's and the background's.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoPixel.h"

namespace tarvela {

using namespace img;

namespace {

class NodoMezclarConMascara : public NodoPixel {
public:
    NodoMezclarConMascara(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> d,
                          std::shared_ptr<const Nodo> m)
        : NodoPixel({s, d, m}, s->extension.unido(d->extension), s->caja.unida(d->caja)) {}

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* s = e[0];
        const Px* d = e[1];
        const Px* m = e[2];
        for (int i = 0; i < n; ++i)
            out[i] = d[i] + (s[i] - d[i]) * m[i][canalG];
    }
};

} // namespace

Imagen filtroMezclarConMascara(const Parametros& p) {
    if (!p.tieneImagen(clave::imagen) || !p.tieneImagen(clave::fondo) ||
        !p.tieneImagen(clave::mascara))
        return {};
    const Imagen s = p.imagen(clave::imagen), d = p.imagen(clave::fondo),
                 m = p.imagen(clave::mascara);
    if (s.vacia() && d.vacia()) return {};
    if (m.vacia()) return d;
    // An empty side is transparent; it still needs a node for the per-pixel mix, over the
    // other side's extent.
    const Imagen transparente = Imagen::color({0, 0, 0, 0});
    const Imagen s2 = s.vacia() ? transparente.recortada(d.extension()) : s;
    const Imagen d2 = d.vacia() ? transparente.recortada(s.extension()) : d;
    return Imagen(std::make_shared<NodoMezclarConMascara>(s2.nodo(), d2.nodo(), m.nodo()));
}

} // namespace tarvela
