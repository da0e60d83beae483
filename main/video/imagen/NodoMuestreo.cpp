#include "video/imagen/Nodos.h"

namespace tarvela::img {

namespace {

// The same pixels, with the sampling mode that transforms use on them.
class NodoMuestreo : public Nodo {
public:
    NodoMuestreo(PNodo e, bool cercano) {
        extension = e->extension;
        caja = e->caja;
        this->cercano = cercano;
        entradas = {std::move(e)};
    }
    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<EvaluadorPaso>(roi, *ent[0]);
    }
};

} // namespace

PNodo nodoMuestreo(PNodo entrada, bool cercano) {
    return std::make_shared<NodoMuestreo>(std::move(entrada), cercano);
}

} // namespace tarvela::img
