#pragma once

// Any thread: building it only builds a recipe.

#include "video/imagen/Imagen.h"
#include "video/imagen/Parametros.h"

namespace tarvela {

// A luma key in one pass: "CIBlendWithMask" of `imagen` over `fondo` whose mask is
// "CIColorClamp" (limits 0…1) of "CIColorMatrix" of `fondo` itself, with inputRVector,
// inputGVector and inputBVector all `fila`, inputAVector (0, 0, 0, 0) and inputBiasVector
// (k, k, k, 1). The same pixels as those three filters (their arithmetic, operation by
// operation), reading `fondo` once and storing no mask.
Imagen mezclarPorLuma(const Imagen& imagen, const Imagen& fondo, const Vector& fila, double k);

} // namespace tarvela
