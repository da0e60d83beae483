/*
 * Builds image recipes: each operation checks for cases that need no work, then links a new node
 * to the existing ones without touching pixels. An image with nothing to show is held as a null
 * node, which the operations test first.
 */
#include "video/imagen/Imagen.h"

#include "video/imagen/Nodos.h"

namespace tarvela {

using namespace img;

Imagen::Imagen(std::shared_ptr<const Nodo> nodo) {
    // A node with an empty extent or pixel box is dropped here, so callers can wrap any node
    // without checking it.
    if (nodo && !nodo->extension.esVacio() && !nodo->caja.vacia()) nodo_ = std::move(nodo);
}

Imagen Imagen::color(const ColorRGBA& c) {
    return Imagen(nodoColor(premultiplicado(c)));
}

Imagen Imagen::desdeBuffer(std::shared_ptr<const BufferBGRA> b, int x, int y) {
    if (!b) return {};
    const uint8_t* datos = b->datos();
    const int ancho = b->ancho(), alto = b->alto();
    const std::ptrdiff_t paso = b->paso();
    // The buffer's fields were read into locals beforehand because b is moved away in this call.
    return desdeMemoria(std::move(b), datos, ancho, alto, paso, Formato::bgra8, x, y);
}

Imagen Imagen::desdeMemoria(std::shared_ptr<const void> dueno, const void* datos, int ancho,
                            int alto, std::ptrdiff_t paso, Formato f, int x, int y, bool opaca) {
    if (!datos || ancho <= 0 || alto <= 0) return {};
    const Caja c = Caja{x, y, x + ancho, y + alto}.interseccion(Caja::infinita());
    // If the intersection shortened the box, the picture does not fit the plane's coordinate
    // range, and it is refused whole rather than cut.
    if (c.ancho() != ancho || c.alto() != alto) return {};
    Raster r;
    r.caja = c;
    r.flotante = f == Formato::flotante;
    r.datos = const_cast<uint8_t*>(static_cast<const uint8_t*>(datos));
    r.paso = paso;
    return Imagen(nodoMapa(std::move(dueno), r, r.flotante, opaca));
}

bool Imagen::opaca() const {
    return nodo_ && nodo_->opaco;
}

Rectangulo Imagen::extension() const {
    return nodo_ ? nodo_->extension : Rectangulo::vacio();
}

Imagen Imagen::recortada(const Rectangulo& r) const {
    if (!nodo_) return {};
    const Rectangulo e = nodo_->extension;
    // The crop is skipped only when it removes nothing from either the extent or the pixel box.
    if (!e.esInfinito() && r.interseccion(e) == e &&
        cajaDe(r).interseccion(nodo_->caja) == nodo_->caja)
        return *this;
    return Imagen(nodoRecorte(nodo_, r));
}

Imagen Imagen::transformada(const Afin& t) const {
    if (!nodo_ || !t.invertible()) return {};
    if (t.esIdentidad()) return *this;
    PNodo entrada;
    if (const Afin* previo = afinDe(*nodo_, &entrada)) {
        // Consecutive transforms merge into one on the first input, so it is resampled once.
        // Scaling by 2 and then by 0.5 gives the identity and returns that input itself.
        const Afin total = previo->luego(t);
        if (total.esIdentidad()) return Imagen(entrada);
        // Checked again because very small scales can multiply to something no longer invertible.
        if (!total.invertible()) return {};
        return Imagen(nodoAfin(entrada, total));
    }
    return Imagen(nodoAfin(nodo_, t));
}

Imagen Imagen::sujetada() const {
    if (!nodo_ || nodo_->extension.esInfinito()) return *this;
    // With no pixels inside the extent there is no edge to repeat.
    if (cajaDe(nodo_->extension).interseccion(nodo_->caja).vacia()) return {};
    return Imagen(nodoSujetar(nodo_));
}

Imagen Imagen::sobre(const Imagen& fondo) const {
    if (!nodo_) return fondo;
    if (!fondo.nodo_) return *this;
    return Imagen(nodoSobre(nodo_, fondo.nodo_));
}

Imagen Imagen::multiplicada(double k) const {
    if (!nodo_ || k == 1) return *this;
    // Zero gives the empty image, so the extent is lost along with the colour.
    if (k == 0) return {};
    return Imagen(nodoMultiplicar(nodo_, float(k)));
}

Imagen Imagen::conMuestreoCercano() const {
    // Returning the same node keeps the result equal under operator==, which compares nodes.
    if (!nodo_ || nodo_->cercano) return *this;
    return Imagen(nodoMuestreo(nodo_, true));
}

Imagen Imagen::conMuestreoLineal() const {
    if (!nodo_ || !nodo_->cercano) return *this;
    return Imagen(nodoMuestreo(nodo_, false));
}

} // namespace tarvela
