#pragma once

// Any thread: no state; building a transition only builds a recipe (Grid also paints its
// small mask). The video queue calls it once per frame.

#include "video/TransicionVideo.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

namespace tarvela::Transiciones {

// Channel A's picture `a` and channel B's `b` mixed by the transition `tipo` at position x
// (0: only A, 1: only B; limited to 0…1, NaN counts as 0): always exactly the frame
// (0, 0, width, height). At the ends it is that picture cut to the frame; in between the
// mix lies over black. The geometry and timing are functions of x alone, so moving the
// crossfader back and forth scrubs the transition.
Imagen componer(const Imagen& a, const Imagen& b, double x, TransicionVideo tipo, Tamano tamano);

} // namespace tarvela::Transiciones
