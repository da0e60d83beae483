// Circle Splash: the rim of a central circle streaked outwards, with two soft rings spreading
// from it in time with the beat (ring 0 is born at the rim on each beat, ring 1 is the
// previous beat's, further out).

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"
#include "video/imagen/filtros/AnillosRadiales.h"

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
    const Imagen imagen = UtilVideo::filtro(
        "CICircleSplashDistortion",
        {{clave::imagen, e.sujetada}, {clave::centro, e.centro()}, {clave::radio, c.radio}});
    // Each ring the product of two radial ramps (transparent to white inside its radius,
    // white to transparent outside), screened over the picture.
    std::array<AnilloRadial, 2> anillos;
    for (std::size_t k = 0; k < anillos.size(); ++k)
        anillos[k] = {c.anillos[k].radio, c.anillos[k].ancho, c.anillos[k].opacidad};
    return anillosEnTrama(imagen, e.centro(), anillos, e.R());
}

} // namespace tarvela::recetas
