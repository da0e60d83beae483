// CIMaximumCompositing: o = max(s, d) per premultiplied component, alpha included. Both
// inputs required; an empty one counts as transparent. Extent: the union of the inputs'.

#include "video/imagen/filtros/Composicion.h"

namespace tarvela {

using namespace img;

namespace {

struct Maximo {
    static Px en(Px s, Px d) { return maximo(s, d); }
};

} // namespace

Imagen filtroComposicionMaximo(const Parametros& p) {
    if (!p.tieneImagen(clave::imagen) || !p.tieneImagen(clave::fondo)) return {};
    const Imagen s = p.imagen(clave::imagen), d = p.imagen(clave::fondo);
    // A transparent side leaves the other (its components are not negative).
    if (s.vacia()) return d;
    if (d.vacia()) return s;
    return Imagen(std::make_shared<NodoComposicion<Maximo>>(
        s.nodo(), d.nodo(), s.nodo()->caja.unida(d.nodo()->caja), -1));
}

} // namespace tarvela
