#pragma once

// Any thread: building it only builds a recipe.

#include "video/imagen/Imagen.h"
#include "video/imagen/Parametros.h"

#include <span>

namespace tarvela {

// A soft ring about a centre: transparent at radio − ancho rising to white at radio, then
// white of opacity `opacidad` falling to transparent at radio + ancho (ancho > 0; a ring
// without a positive finite width, radius and opacity shows nothing).
struct AnilloRadial {
    double radio, ancho, opacidad;
};

// The rings screened over `fondo` one after the other (o = s + d − s·d per premultiplied
// component), each kept to the pixels of `recorte`. Ring k is the product of two
// "CIRadialGradient" ramps about `centro` (r0 = radio − ancho, r1 = radio, from transparent
// black to opaque white; and r0 = radio, r1 = radio + ancho, from white of that opacity to
// transparent), so the pixels are those of that recipe with "CIMultiplyCompositing", a crop
// and "CIScreenBlendMode", bit for bit; a ring is computed only on each row's spans where it
// can show, and elsewhere the picture passes as it is.
Imagen anillosEnTrama(const Imagen& fondo, Vector centro, std::span<const AnilloRadial> anillos,
                      const Rectangulo& recorte);

} // namespace tarvela
