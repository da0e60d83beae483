/*
 * Evaluates per-pixel operations by gathering one row from each input and handing them together to
 * the node's aplicar(). Each row is read where it lies, written into out or put in scratch. The
 * evaluator refers to the node and the input evaluators without owning them, so they must outlive
 * it.
 */
#include "video/imagen/NodoPixel.h"

namespace tarvela::img {

namespace {

class EvaluadorPixel : public Evaluador {
public:
    EvaluadorPixel(const Caja& roi, const NodoPixel& nodo, std::span<const Evaluador* const> ent)
        : Evaluador(roi), nodo_(nodo), ent_(ent.begin(), ent.end()) {
        excede = nodo.excede(ent);
        pasa_ = nodo.entradaQuePasa();
        // A point can be evaluated only if every input can do so; a node without inputs does not
        // offer it.
        puntual_ = !ent_.empty();
        for (const Evaluador* e : ent_)
            puntual_ = puntual_ && e->puntual();
    }

    void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
        Ambito a(h);
        std::array<const Px*, NodoPixel::maxEntradas> filas{};
        if (pasa_ >= 0) {
            // Where every other input is transparent the result is input pasa_ itself.
            int ia = x0 + n, iz = x0;
            // The range starts inverted, meaning empty. With x0 = 0 and n = 100, inputs covering
            // 10 to 20 and 60 to 70 give ia = 10 and iz = 70, gap included; with none on this row,
            // 100 and 0 end the work below.
            for (std::size_t k = 0; k < ent_.size(); ++k) {
                const Caja& r = ent_[k]->roi;
                if (int(k) == pasa_ || y < r.y0 || y >= r.y1) continue;
                ia = std::min(ia, std::max(x0, r.x0));
                iz = std::max(iz, std::min(x0 + n, r.x1));
            }
            pedir(*ent_[std::size_t(pasa_)], h, y, x0, n, out);
            if (ia >= iz) return;
            Px* o = out + (ia - x0);
            for (std::size_t k = 0; k < ent_.size(); ++k) {
                // This input's row already lies in out, so aplicar() must read pixel i of its
                // inputs before writing pixel i.
                if (int(k) == pasa_) {
                    filas[k] = o;
                    continue;
                }
                Px* f = h.tomar(iz - ia);
                pedir(*ent_[k], h, y, ia, iz - ia, f);
                filas[k] = f;
            }
            nodo_.aplicar(iz - ia, filas.data(), o);
            return;
        }
        // Inputs that hold their pixels as floats are read where they lie.
        for (std::size_t k = 0; k < ent_.size(); ++k) {
            if ((filas[k] = enMemoria(*ent_[k], y, x0, n))) continue;
            // Only input 0 may borrow out, since a second row there would overwrite the first;
            // here too aplicar() works in place.
            Px* f = k == 0 ? out : h.tomar(n);
            pedir(*ent_[k], h, y, x0, n, f);
            filas[k] = f;
        }
        nodo_.aplicar(n, filas.data(), out);
    }

    bool puntual() const override { return puntual_; }
    Px punto(double x, double y) const override {
        std::array<Px, NodoPixel::maxEntradas> v{};
        std::array<const Px*, NodoPixel::maxEntradas> p{};
        for (std::size_t k = 0; k < ent_.size(); ++k) {
            v[k] = ent_[k]->punto(x, y);
            p[k] = &v[k];
        }
        Px o;
        // A row of one pixel goes through the same aplicar(), so points and rows share one
        // formula.
        nodo_.aplicar(1, p.data(), &o);
        return o;
    }

private:
    const NodoPixel& nodo_;
    std::vector<const Evaluador*> ent_;
    int pasa_ = -1;
    bool puntual_ = false;
};

} // namespace

NodoPixel::NodoPixel(std::vector<std::shared_ptr<const Nodo>> ent, const Rectangulo& ext,
                     const Caja& c) {
    entradas = std::move(ent);
    extension = ext;
    caja = c;
    esPixel = true;
}

bool NodoPixel::excede(std::span<const Evaluador* const> ent) const {
    for (const Evaluador* e : ent)
        if (e->excede) return true;
    return false;
}

std::unique_ptr<Evaluador> NodoPixel::evaluador(Preparacion&, const Caja& roi,
                                                std::span<const Evaluador* const> ent) const {
    return std::make_unique<EvaluadorPixel>(roi, *this, ent);
}

Rectangulo extensionUnida(std::span<const std::shared_ptr<const Nodo>> ent) {
    Rectangulo r = Rectangulo::vacio();
    for (const auto& e : ent)
        r = r.unido(e->extension);
    return r;
}

Caja cajaUnida(std::span<const std::shared_ptr<const Nodo>> ent) {
    Caja c;
    for (const auto& e : ent)
        c = c.unida(e->caja);
    return c;
}

} // namespace tarvela::img
