// Circle Splash: the rim of a central circle streaked outwards, with two soft rings spreading
// from it in time with the beat (ring 0 is born at the rim on each beat, ring 1 is the
// previous beat's, further out).

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <algorithm>
#include <cmath>

namespace tarvela::recetas {

ParametrosCircleSplash parametrosCircleSplash(const Entorno& e) {
    const double f = UtilVideo::fase(e.beat);
    ParametrosCircleSplash c;
    c.radio = (1 + 0.25 * e.pulso) * (0.12 + 0.3 * e.p) * std::min(e.w(), e.h());
    const double q = 6 + 14 * e.pulso, m = std::max(e.w(), e.h());
    for (int k = 0; k < 2; ++k)
        c.anillos[std::size_t(k)] = {0.35 * m * (k + f) + c.radio, q,
                                     0.6 * std::exp(-1.6 * (k + f))};
    return c;
}

Imagen circleSplash(const Entorno& e) {
    const ParametrosCircleSplash c = parametrosCircleSplash(e);
    Imagen imagen = UtilVideo::filtro(
        "CICircleSplashDistortion",
        {{clave::imagen, e.sujetada}, {clave::centro, e.centro()}, {clave::radio, c.radio}});
    for (const AnilloCircleSplash& a : c.anillos) {
        const Imagen dentro =
            UtilVideo::filtro("CIRadialGradient", {{clave::centro, e.centro()},
                                                   {"inputRadius0", a.radio - a.ancho},
                                                   {"inputRadius1", a.radio},
                                                   {"inputColor0", ColorRGBA{0, 0, 0, 0}},
                                                   {"inputColor1", ColorRGBA{1, 1, 1, 1}}});
        const Imagen fuera =
            UtilVideo::filtro("CIRadialGradient", {{clave::centro, e.centro()},
                                                   {"inputRadius0", a.radio},
                                                   {"inputRadius1", a.radio + a.ancho},
                                                   {"inputColor0", ColorRGBA{1, 1, 1, a.opacidad}},
                                                   {"inputColor1", ColorRGBA{0, 0, 0, 0}}});
        const Imagen anillo = UtilVideo::filtro("CIMultiplyCompositing",
                                                {{clave::imagen, dentro}, {clave::fondo, fuera}})
                                  .recortada(e.R());
        imagen = UtilVideo::filtro("CIScreenBlendMode",
                                   {{clave::imagen, anillo}, {clave::fondo, imagen}});
    }
    return imagen;
}

} // namespace tarvela::recetas
