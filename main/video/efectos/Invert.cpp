// Invert: the complementary colours, their hue turned by the parameter, brightened on each
// beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <cmath>

namespace tarvela::recetas {

ParametrosInvert parametrosInvert(const Entorno& e) {
    return {2 * M_PI * e.p, 1 + 0.25 * e.pulso};
}

Imagen invert(const Entorno& e) {
    const ParametrosInvert v = parametrosInvert(e);
    const Imagen i = UtilVideo::filtro("CIColorInvert", {{clave::imagen, e.fuente}});
    const Imagen u =
        UtilVideo::filtro("CIHueAdjust", {{clave::imagen, i}, {clave::angulo, v.angulo}});
    return UtilVideo::matriz(u, v.ganancia, 0);
}

} // namespace tarvela::recetas
