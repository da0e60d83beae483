/*
 * Makes an image with the same premultiplied colour at every point, flagged as exceeding when
 * enRango() rejects that colour.
 */
#include "video/imagen/Generador.h"
#include "video/imagen/Nodos.h"

namespace tarvela::img {

namespace {

class NodoColor : public Generador<NodoColor> {
public:
    explicit NodoColor(Px c) : c_(c) { excedeGenerador = !enRango(c); }
    Px en(float, float) const { return c_; }

private:
    Px c_;
};

} // namespace

PNodo nodoColor(Px premultiplicado) {
    return std::make_shared<NodoColor>(premultiplicado);
}

} // namespace tarvela::img
