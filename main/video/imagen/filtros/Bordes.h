#pragma once

// Any thread: building it only builds a recipe.

#include "video/imagen/Imagen.h"

namespace tarvela {

// "CIEdges" of the picture (intensity k), whose pixels are also reduced to half size as they
// are computed: reducidaAMitad of it then reads that reduction instead of the edges again
// (the same values). For recipes that blur the edges at half size.
Imagen bordesConMitad(const Imagen& imagen, double intensidad);

} // namespace tarvela
