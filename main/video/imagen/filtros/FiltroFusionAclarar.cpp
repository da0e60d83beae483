// CILightenBlendMode: the lighter of the two colours (the PDF lighten mode).
//
// With S, D the premultiplied colours and αs, αd the alphas of s (inputImage) and d
// (inputBackgroundImage): colour o = S + D − min(S·αd, D·αs), alpha αo = αs + αd − αs·αd
// (the separable form S·(1 − αd) + D·(1 − αs) + αs·αd·max(Cs, Cd) with C = S/αs, D/αd).
// Both inputs required; where one is transparent the result is the other. Extent: the union
// of the inputs'.

#include "video/imagen/filtros/Composicion.h"

namespace tarvela {

using namespace img;

namespace {

struct Aclarar {
    static Px en(Px s, Px d) {
        const float as = s[canalA], ad = d[canalA];
        Px o = s + d - minimo(s * ad, d * as);
        o[canalA] = as + ad - as * ad;
        return o;
    }
};

} // namespace

Imagen filtroFusionAclarar(const Parametros& p) {
    return mezclaSeparable<Aclarar>(p);
}

} // namespace tarvela
