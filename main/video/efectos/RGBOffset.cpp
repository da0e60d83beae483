// RGB offset: the red and blue channels pulled apart from the green one along a slowly
// swinging direction, further on the beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <cmath>

namespace tarvela::recetas {

ParametrosRGBOffset parametrosRGBOffset(const Entorno& e) {
    const double d = e.w() * (0.004 + 0.03 * e.p * (0.3 + 0.7 * e.pulso));
    const double theta = 0.5 * std::sin(0.7 * e.t);
    return {d * std::cos(theta), d * std::sin(theta)};
}

namespace {

// One channel of the clamped picture (mask m: 1 keeps red, green or blue), moved by
// (dx, dy). The mask is linear in the premultiplied values, so it is applied after the move:
// the same pixels, with the move sampling the picture itself rather than a stored masked copy.
Imagen canal(const Imagen& sujetada, double r, double g, double b, double dx, double dy) {
    return UtilVideo::filtro("CIColorMatrix", {{clave::imagen, sujetada.trasladada(dx, dy)},
                                               {"inputRVector", Vector(r, 0, 0, 0)},
                                               {"inputGVector", Vector(0, g, 0, 0)},
                                               {"inputBVector", Vector(0, 0, b, 0)},
                                               {"inputAVector", Vector(0, 0, 0, 1)}});
}

} // namespace

Imagen rgbOffset(const Entorno& e) {
    const ParametrosRGBOffset o = parametrosRGBOffset(e);
    const Imagen rojo = canal(e.sujetada, 1, 0, 0, o.dx, o.dy);
    const Imagen verde = canal(e.sujetada, 0, 1, 0, 0, 0);
    const Imagen azul = canal(e.sujetada, 0, 0, 1, -o.dx, -o.dy);
    const Imagen rv =
        UtilVideo::filtro("CIMaximumCompositing", {{clave::imagen, rojo}, {clave::fondo, verde}});
    return UtilVideo::filtro("CIMaximumCompositing", {{clave::imagen, azul}, {clave::fondo, rv}});
}

} // namespace tarvela::recetas
