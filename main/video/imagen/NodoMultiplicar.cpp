/*
 * Scales premultiplied pixels by one factor, so colour and alpha fade together and the extent and
 * box stay those of the input.
 */
#include "video/imagen/NodoPixel.h"
#include "video/imagen/Nodos.h"

namespace tarvela::img {

namespace {

// All four premultiplied components times k.
class NodoMultiplicar : public NodoPixel {
public:
    NodoMultiplicar(PNodo e, float k) : NodoPixel({e}, e->extension, e->caja), k_(k) {}
    void aplicar(int n, const Px* const* e, Px* out) const override {
        const float k = k_;
        const Px* in = e[0];
        for (int i = 0; i < n; ++i)
            out[i] = in[i] * k;
    }
    bool excede(std::span<const Evaluador* const> ent) const override {
        // Written as a negated range test so that a NaN factor, for which both comparisons are
        // false, also counts as exceeding.
        return !(k_ >= 0 && k_ <= 1) || ent[0]->excede;
    }

private:
    float k_;
};

} // namespace

PNodo nodoMultiplicar(PNodo entrada, float k) {
    return std::make_shared<NodoMultiplicar>(std::move(entrada), k);
}

} // namespace tarvela::img
