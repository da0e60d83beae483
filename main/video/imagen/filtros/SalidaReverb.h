#pragma once

// Any thread: building it only builds a recipe.

#include "video/imagen/Imagen.h"

namespace tarvela {

// What Reverb AV shows of its glow g and its feedback c: the lighter of the two (as
// "CILightenBlendMode" with g the source) at half strength (the colour halved, alpha kept),
// screened over g (as "CIScreenBlendMode"), per premultiplied pixel. One pass that reads g
// once. The extent is the union of both.
Imagen salidaReverb(const Imagen& g, const Imagen& c);

} // namespace tarvela
