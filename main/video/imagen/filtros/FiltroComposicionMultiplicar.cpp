// CIMultiplyCompositing: o = s·d per premultiplied component, alpha included, so the result
// is transparent wherever either input is (a mask: the Circle Splash ring, the Grid EQ
// cells). Both inputs required; an empty one gives the empty image. Extent: the union of the
// inputs'; nothing shows outside their intersection.

#include "video/imagen/filtros/Composicion.h"

namespace tarvela {

using namespace img;

namespace {

struct Multiplicar {
    static Px en(Px s, Px d) { return s * d; }
};

} // namespace

Imagen filtroComposicionMultiplicar(const Parametros& p) {
    const Imagen s = p.imagen(clave::imagen), d = p.imagen(clave::fondo);
    if (s.vacia() || d.vacia()) return {};
    return Imagen(std::make_shared<NodoComposicion<Multiplicar>>(
        s.nodo(), d.nodo(), s.nodo()->caja.interseccion(d.nodo()->caja), -1));
}

} // namespace tarvela
