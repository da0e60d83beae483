// Radial blur: the picture streaked towards the centre, strongest on the beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

namespace tarvela::recetas {

double cantidadRadialBlur(const Entorno& e) {
    return (0.35 + 0.65 * e.pulso) * (4 + 40 * e.p);
}

Imagen radialBlur(const Entorno& e) {
    return UtilVideo::filtro("CIZoomBlur", {{clave::imagen, e.sujetada},
                                            {clave::centro, e.centro()},
                                            {clave::cantidad, cantidadRadialBlur(e)}});
}

} // namespace tarvela::recetas
