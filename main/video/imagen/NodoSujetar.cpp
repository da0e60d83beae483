#include "video/imagen/Nodos.h"

namespace tarvela::img {

namespace {

// Clamp to extent: the edge pixels of the input's extent repeated outwards without end.
// Transforms and deformations read it as an addressing mode of the input's pixels, so a
// zoomed-out clamp costs no more than its input.
class NodoSujetar : public Nodo {
public:
    explicit NodoSujetar(PNodo e) : borde_(cajaDe(e->extension).interseccion(e->caja)) {
        extension = Rectangulo::infinito();
        caja = Caja::infinita();
        cercano = e->cercano;
        entradas = {std::move(e)};
    }

    // The part of the edge box that the clamped coordinates of roi reach.
    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        const auto cx = [&](int x) { return std::clamp(x, borde_.x0, borde_.x1 - 1); };
        const auto cy = [&](int y) { return std::clamp(y, borde_.y0, borde_.y1 - 1); };
        porEntrada[0] = {cx(roi.x0), cy(roi.y0), cx(roi.x1 - 1) + 1, cy(roi.y1 - 1) + 1};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0], borde_);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e, const Caja& borde)
            : Evaluador(roi), e_(e), b_(borde) {
            excede = e.excede;
        }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            const int yc = std::clamp(y, b_.y0, b_.y1 - 1);
            const int a = std::clamp(x0, b_.x0, b_.x1 - 1);
            const int z = std::clamp(x0 + n - 1, b_.x0, b_.x1 - 1);
            // Where the clamped span lands in out; a row wholly left or right of the box
            // is one edge pixel repeated.
            const int dentro = std::clamp(a - x0, 0, n - 1);
            pedir(e_, h, yc, a, z - a + 1, out + dentro);
            std::fill(out, out + dentro, out[dentro]);
            const int fin = dentro + (z - a + 1);
            std::fill(out + fin, out + n, out[fin - 1]);
        }
        bool puntual() const override { return e_.puntual(); }
        Px punto(double x, double y) const override {
            return e_.punto(std::clamp(x, b_.x0 + 0.5, b_.x1 - 0.5),
                            std::clamp(y, b_.y0 + 0.5, b_.y1 - 0.5));
        }
        const Evaluador* sujeta(Caja* borde) const override {
            *borde = b_;
            return &e_;
        }

    private:
        const Evaluador& e_;
        Caja b_;
    };

    Caja borde_;
};

} // namespace

PNodo nodoSujetar(PNodo entrada) {
    return std::make_shared<NodoSujetar>(std::move(entrada));
}

} // namespace tarvela::img
