/*
 * Applies a four-column matrix to premultiplied pixels and folds a matrix placed on another into a
 * single node. nodoLineal() looks only at the direct input, since earlier links of a chain were
 * folded as they were made. The constructor classifies the matrix once, so that aplicar() can
 * choose its loop without testing pixels.
 */
#include "video/imagen/NodoLineal.h"

namespace tarvela::img {

namespace {

class NodoLineal : public NodoPixel {
public:
    NodoLineal(std::shared_ptr<const Nodo> e, const Columnas& m, bool excede)
        : NodoPixel({e}, e->extension, e->caja), m_(m), excede_(excede) {
        diagonal_ = true;
        for (int c = 0; c < 3; ++c)
            for (int o = 0; o < 4; ++o)
                if (o != c && m[std::size_t(c)][o] != 0) diagonal_ = false;
        // The alpha lane is zero because the alpha column already supplies all of the output
        // alpha; a value here would count it twice.
        diag_ = Px{m[canalB][canalB], m[canalG][canalG], m[canalR][canalR], 0.0f};
    }

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* in = e[0];
        if (diagonal_) {
            // Gains, masks and offsets: each channel from itself and alpha (the terms left
            // out are zeros, so the values are those of the full product).
            const Px d = diag_, ma = m_[canalA];
            for (int i = 0; i < n; ++i) {
                const Px p = in[i];
                // For an inversion d is −1 in the colour lanes and ma is 1, so a premultiplied 0.2
                // under alpha 0.5 becomes 0.5 − 0.2 = 0.3.
                out[i] = p * d + ma * p[canalA];
            }
            return;
        }
        const Px mr = m_[canalR], mg = m_[canalG], mb = m_[canalB], ma = m_[canalA];
        for (int i = 0; i < n; ++i) {
            const Px p = in[i];
            out[i] = mr * p[canalR] + mg * p[canalG] + mb * p[canalB] + ma * p[canalA];
        }
    }
    bool excede(std::span<const Evaluador* const> ent) const override {
        return excede_ || ent[0]->excede;
    }

    const Columnas& columnas() const { return m_; }
    bool excedePropio() const { return excede_; }

private:
    Columnas m_;
    bool excede_;
    bool diagonal_ = false;
    Px diag_{};
};

} // namespace

std::shared_ptr<const Nodo> nodoLineal(std::shared_ptr<const Nodo> entrada, const Columnas& m,
                                       bool excede) {
    if (const auto* previo = dynamic_cast<const NodoLineal*>(entrada.get())) {
        // out = M·(P·p): column d of the product is M applied to column d of P.
        const Columnas& p = previo->columnas();
        Columnas r{};
        for (int d = 0; d < 4; ++d)
            for (int fila = 0; fila < 4; ++fila) {
                double v = 0;
                for (int c = 0; c < 4; ++c)
                    v += double(m[std::size_t(c)][fila]) * double(p[std::size_t(d)][c]);
                r[std::size_t(d)][fila] = float(v);
            }
        // The new node reads the earlier one's input and skips that node. Its flag is kept even if
        // the product would stay in range, as when a gain of 2 is followed by 0.5.
        return std::make_shared<NodoLineal>(previo->entradas[0], r,
                                            excede || previo->excedePropio());
    }
    return std::make_shared<NodoLineal>(std::move(entrada), m, excede);
}

} // namespace tarvela::img
