// CIHardLightBlendMode: the source (inputImage) lights the background like a harsh spot
// (the PDF hard-light mode).
//
// With S, D the premultiplied colours, αs, αd the alphas, Cs = S/αs, Cd = D/αd:
// colour o = S·(1 − αd) + D·(1 − αs) + αs·αd·B(Cd, Cs), alpha αo = αs + αd − αs·αd, where
// B = Cd·2Cs when Cs ≤ ½ (multiply) and Cd + (2Cs − 1) − Cd·(2Cs − 1) otherwise (screen):
// the source decides. Multiplied out, αs·αd·B is 2·S·D when 2S ≤ αs, and
// αs·D + αd·(2S − αs) − D·(2S − αs) otherwise, which is what is computed (no division).
// Both inputs required; where one is transparent the result is the other. Extent: the union
// of the inputs'.

#include "video/imagen/filtros/Composicion.h"

namespace tarvela {

using namespace img;

namespace {

struct LuzFuerte {
    static Px en(Px s, Px d) {
        const float as = s[canalA], ad = d[canalA];
        const Px vs = pxUniforme(as), vd = pxUniforme(ad);
        const Px dos = s * 2.0f;
        const Px multiplicar = dos * d;
        const Px trama = vs * d + vd * (dos - vs) - d * (dos - vs);
        const Px b = dos <= vs ? multiplicar : trama;
        Px o = s * (1.0f - ad) + d * (1.0f - as) + b;
        o[canalA] = as + ad - as * ad;
        return o;
    }
};

} // namespace

Imagen filtroFusionLuzFuerte(const Parametros& p) {
    return mezclaSeparable<LuzFuerte>(p);
}

} // namespace tarvela
