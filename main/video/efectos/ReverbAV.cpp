// Reverb AV: glowing highlights that persist and smear outwards: the glow of each frame is
// kept where it is lighter than the blurred, zoomed and darkened glow of the frames before.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

namespace tarvela::recetas {

ParametrosReverbAV parametrosReverbAV(const Entorno& e) {
    return {12 + 20 * e.p, 0.6 + 0.8 * e.pulso, 0.78 + 0.17 * e.p};
}

Imagen reverbAV(const Entorno& e, Acumulador* acc, Acumulador& brillo, ContextoRender& ctx) {
    if (!acc) return e.fuente;
    const ParametrosReverbAV p = parametrosReverbAV(e);
    Imagen glow = UtilVideo::filtro("CIBloom", {{clave::imagen, e.sujetada},
                                                {clave::radio, p.radio},
                                                {clave::intensidad, p.intensidad}})
                      .recortada(e.R());
    // The glow serves twice (the new feedback and the result): computed once.
    if (brillo.poner(glow, ctx)) glow = brillo.imagen();
    const Imagen cola = UtilVideo::filtro(
        "CIGaussianBlur", {{clave::imagen, acc->imagen().sujetada()}, {clave::radio, 3}});
    const Imagen resto =
        UtilVideo::matriz(UtilVideo::zoom(cola, 1.006, e.tamano, 0, 0), p.retencion, 0)
            .recortada(e.R());
    acc->poner(
        UtilVideo::filtro("CILightenBlendMode", {{clave::imagen, glow}, {clave::fondo, resto}})
            .recortada(e.R()),
        ctx);
    return UtilVideo::filtro(
        "CIScreenBlendMode",
        {{clave::imagen, UtilVideo::matriz(acc->imagen(), 0.5, 0)}, {clave::fondo, glow}});
}

} // namespace tarvela::recetas
