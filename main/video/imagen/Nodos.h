#pragma once

// Any thread: the nodes are immutable once made.

#include "video/imagen/Afin.h"
#include "video/imagen/Nodo.h"

namespace tarvela::img {

using PNodo = std::shared_ptr<const Nodo>;

// The node behind each basic operation of Imagen. Each takes non-empty inputs.
PNodo nodoMapa(std::shared_ptr<const void> dueno, const Raster& r, bool excede, bool opaco = false);
PNodo nodoColor(Px premultiplicado);
PNodo nodoRecorte(PNodo entrada, const Rectangulo& r);
// t must be invertible.
PNodo nodoAfin(PNodo entrada, const Afin& t);
// The input's extent must be finite and cover some pixel.
PNodo nodoSujetar(PNodo entrada);
PNodo nodoMuestreo(PNodo entrada, bool cercano);
PNodo nodoSobre(PNodo s, PNodo d);
PNodo nodoMultiplicar(PNodo entrada, float k);

// When n is an affine transform: its transform, and its input in *entrada.
const Afin* afinDe(const Nodo& n, PNodo* entrada);

// A passthrough evaluator: rows, raster, point values and clamp of its input.
class EvaluadorPaso : public Evaluador {
public:
    EvaluadorPaso(const Caja& roi, const Evaluador& e) : Evaluador(roi), e_(e) {
        excede = e.excede;
    }
    void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
        pedir(e_, h, y, x0, n, out);
    }
    const Raster* raster() const override { return e_.raster(); }
    bool puntual() const override { return e_.puntual(); }
    Px punto(double x, double y) const override { return e_.punto(x, y); }
    void linea(int n, double x, double y, double dx, double dy, Px* out) const override {
        e_.linea(n, x, y, dx, dy, out);
    }
    const Evaluador* sujeta(Caja* borde) const override { return e_.sujeta(borde); }

protected:
    const Evaluador& e_;
};

} // namespace tarvela::img
