#pragma once

// Any thread: builds recipes only.

#include "video/TransicionVideo.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

namespace tarvela::Transiciones {

// Channel A's picture mixed into channel B's at position x (0: only A, 1: only B) by the
// kind of transition; always exactly the frame (0, 0, W, H).
Imagen componer(const Imagen& a, const Imagen& b, double x, TransicionVideo tipo, Tamano tamano);

} // namespace tarvela::Transiciones
