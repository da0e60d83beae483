// Crush AV: a blocky, posterised picture; the blocks grow and the levels fall with the
// parameter and on the beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <algorithm>

namespace tarvela::recetas {

ParametrosCrushAV parametrosCrushAV(const Entorno& e) {
    return {std::max(2.0, (3 + 22 * e.p) * (1 + 0.6 * e.pulso)),
            2 + 5 * (1 - e.p) + 2 * (1 - e.pulso)};
}

Imagen crushAV(const Entorno& e) {
    const ParametrosCrushAV c = parametrosCrushAV(e);
    const Imagen px = UtilVideo::filtro(
        "CIPixellate",
        {{clave::imagen, e.sujetada}, {clave::escala, c.bloque}, {clave::centro, e.centro()}});
    const Imagen ps =
        UtilVideo::filtro("CIColorPosterize", {{clave::imagen, px}, {"inputLevels", c.niveles}});
    return UtilVideo::filtro(
        "CIColorControls",
        {{clave::imagen, ps}, {clave::contraste, 1.15}, {clave::saturacion, 1.3}});
}

} // namespace tarvela::recetas
