#pragma once

// Any thread: building it only builds a recipe.

#include "video/imagen/Imagen.h"

namespace tarvela {

// The glow's screen of a blurred picture `b` over `s`: per premultiplied component
// o = s + k·b − s·k·b; a non-finite k counts as 0.5. The extent is the union of both.
Imagen mezclaBloom(const Imagen& s, const Imagen& b, double k);

} // namespace tarvela
