#include "video/imagen/Nodos.h"

namespace tarvela::img {

namespace {

// Keeps the pixels whose centres lie inside a rectangle. The region of interest does the
// work: this node's box is the crop, so consumers never ask outside it.
class NodoRecorte : public Nodo {
public:
    NodoRecorte(PNodo e, const Rectangulo& r) : r_(r) {
        extension = r.interseccion(e->extension);
        caja = cajaDe(r).interseccion(e->caja);
        cercano = e->cercano;
        entradas = {std::move(e)};
    }
    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0], r_);
    }

private:
    class Ev : public EvaluadorPaso {
    public:
        Ev(const Caja& roi, const Evaluador& e, const Rectangulo& r)
            : EvaluadorPaso(roi, e), r_(r) {}
        Px punto(double x, double y) const override {
            return r_.contiene(x, y) ? e_.punto(x, y) : Px{};
        }
        void linea(int n, double x, double y, double dx, double dy, Px* out) const override {
            Evaluador::linea(n, x, y, dx, dy, out);
        }
        const Evaluador* sujeta(Caja*) const override { return nullptr; }

    private:
        Rectangulo r_;
    };
    Rectangulo r_;
};

} // namespace

PNodo nodoRecorte(PNodo entrada, const Rectangulo& r) {
    return std::make_shared<NodoRecorte>(std::move(entrada), r);
}

} // namespace tarvela::img
