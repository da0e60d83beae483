// Ripples: two circular waves run out from the centre each beat, half a beat apart; with no
// beat position they stand at the times 0.05 and 0.5.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

namespace tarvela::recetas {

// Takes its inputs from the environment alone, so the waves need no state kept between frames.
ParametrosRipples parametrosRipples(const Entorno& e) {
    const double f = UtilVideo::fase(e.beat);
    ParametrosRipples r;
    // With f at 0.25 the two phases are 0.25 and 0.75, which give the times 0.275 and 0.725.
    for (int k = 0; k < 2; ++k)
        r.tiempos[std::size_t(k)] =
            UtilVideo::limitar(0.05 + 0.9 * UtilVideo::fase(f + 0.5 * k), 0, 1);
    // With e.p at 0.5 and e.pulso at 1 the width is 100 and the scale 35; with e.pulso at 0 the
    // scale drops to 21.
    r.ancho = 60 + 80 * e.p;
    r.escala = (0.6 + 0.4 * e.pulso) * (20 + 30 * e.p);
    return r;
}

Imagen ripples(const Entorno& e) {
    const ParametrosRipples r = parametrosRipples(e);
    // A gradient has no bounds of its own, so it is cropped to a finite shading picture.
    const Imagen luz =
        UtilVideo::filtro("CILinearGradient", {{"inputPoint0", Vector(0, 0)},
                                               {"inputPoint1", Vector(0, 64)},
                                               {"inputColor0", ColorRGBA{1, 1, 1, 0}},
                                               {"inputColor1", ColorRGBA{1, 1, 1, 0.06}}})
            .recortada(Rectangulo::de(0, 0, 64, 64));
    Imagen x = e.sujetada;
    // Source and destination are the same picture, so only the ripple shows, and the second wave
    // bends what the first left.
    for (double tiempo : r.tiempos)
        x = UtilVideo::filtro("CIRippleTransition", {{clave::imagen, x},
                                                     {clave::destino, x},
                                                     {"inputShadingImage", luz},
                                                     {clave::centro, e.centro()},
                                                     {clave::extension, Vector::de(e.R())},
                                                     {clave::tiempo, tiempo},
                                                     {clave::ancho, r.ancho},
                                                     {clave::escala, r.escala}})
                .sujetada();
    return x;
}

} // namespace tarvela::recetas
