// Edges: the picture's edges in colour on black, glowing and more colourful on the beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

namespace tarvela::recetas {

ParametrosEdges parametrosEdges(const Entorno& e) {
    return {2 + 8 * e.p + 6 * e.pulso, 0.8 + e.pulso};
}

Imagen edges(const Entorno& e) {
    const ParametrosEdges b = parametrosEdges(e);
    const Imagen bordes = UtilVideo::filtro(
        "CIEdges", {{clave::imagen, e.sujetada}, {clave::intensidad, b.intensidad}});
    const Imagen brillo = UtilVideo::filtro(
        "CIBloom",
        {{clave::imagen, bordes}, {clave::radio, 6}, {clave::intensidad, b.intensidadBloom}});
    return UtilVideo::filtro("CIColorControls",
                             {{clave::imagen, brillo}, {clave::saturacion, 1.6}});
}

} // namespace tarvela::recetas
