// CIScreenBlendMode: o = s + d − s·d per premultiplied component, alpha included (the PDF
// screen mode: B(Cd, Cs) = Cs + Cd − Cs·Cd gives exactly this). Both inputs required; where
// one is transparent the result is the other. Extent: the union of the inputs'.

#include "video/imagen/filtros/Composicion.h"

namespace tarvela {

using namespace img;

namespace {

struct Trama {
    static Px en(Px s, Px d) { return s + d - s * d; }
};

} // namespace

Imagen filtroFusionTrama(const Parametros& p) {
    return mezclaSeparable<Trama>(p);
}

} // namespace tarvela
