// Edges: the picture's edges in colour on black, glowing and more colourful on the beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"
#include "video/imagen/filtros/Bordes.h"
#include "video/imagen/filtros/Resplandor.h"

namespace tarvela::recetas {

ParametrosEdges parametrosEdges(const Entorno& e) {
    return {2 + 8 * e.p + 6 * e.pulso, 0.8 + e.pulso};
}

Imagen edges(const Entorno& e) {
    const ParametrosEdges b = parametrosEdges(e);
    const Imagen bordes = bordesConMitad(e.sujetada, b.intensidad);
    // CIBloom's glow (σ = 6), its blur taken at half size: the same picture within two steps
    // of 8 bits, a quarter of the blur's work.
    const Imagen brillo =
        resplandorDeMitad(bordes, difusaAMitad(bordes, e.R(), 6), b.intensidadBloom)
            .recortada(e.R());
    return UtilVideo::filtro("CIColorControls",
                             {{clave::imagen, brillo}, {clave::saturacion, 1.6}});
}

} // namespace tarvela::recetas
