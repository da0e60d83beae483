// Mosaic: hexagonal cells of the picture's mean colour, larger on the beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <algorithm>

namespace tarvela::recetas {

double escalaMosaic(const Entorno& e) {
    return std::max(2.0, (6 + 50 * e.p) * (1 + 0.5 * e.pulso));
}

Imagen mosaic(const Entorno& e) {
    return UtilVideo::filtro("CIHexagonalPixellate", {{clave::imagen, e.sujetada},
                                                      {clave::escala, escalaMosaic(e)},
                                                      {clave::centro, e.centro()}});
}

} // namespace tarvela::recetas
