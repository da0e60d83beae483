#include "video/imagen/Nodos.h"

namespace tarvela::img {

namespace {

// Pixels in memory that the image holds: a frame buffer, a painted canvas, a stored float
// picture.
class NodoMapa : public Nodo {
public:
    NodoMapa(std::shared_ptr<const void> dueno, const Raster& r, bool excede, bool opaco)
        : dueno_(std::move(dueno)), r_(r), excede_(excede) {
        caja = r.caja;
        extension = rectanguloDe(r.caja);
        this->opaco = opaco;
    }
    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const>) const override {
        return std::make_unique<EvaluadorRaster>(roi, r_, excede_);
    }

private:
    std::shared_ptr<const void> dueno_;
    Raster r_;
    bool excede_;
};

} // namespace

PNodo nodoMapa(std::shared_ptr<const void> dueno, const Raster& r, bool excede, bool opaco) {
    return std::make_shared<NodoMapa>(std::move(dueno), r, excede, opaco);
}

} // namespace tarvela::img
