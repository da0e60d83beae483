// Kaleidoscope: the picture, zoomed on the beat and the bass, mirrored into 3 to 12
// segments that turn slowly.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

namespace tarvela::recetas {

ParametrosKaleidoscope parametrosKaleidoscope(const Entorno& e) {
    return {int(9.99 * e.p) + 3, 1 + 0.08 * e.pulso + 0.1 * e.graves, 0.25 * e.t + 0.05 * e.beat};
}

Imagen kaleidoscope(const Entorno& e) {
    const ParametrosKaleidoscope k = parametrosKaleidoscope(e);
    const Imagen zoom = UtilVideo::zoom(e.sujetada, k.zoom, e.tamano, 0, 0);
    return UtilVideo::filtro("CIKaleidoscope", {{clave::imagen, zoom},
                                                {"inputCount", k.segmentos},
                                                {clave::centro, e.centro()},
                                                {clave::angulo, k.angulo}});
}

} // namespace tarvela::recetas
