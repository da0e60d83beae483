#pragma once

// Any thread: building it only builds a recipe.

#include "video/imagen/Imagen.h"

namespace tarvela {

// The glow of "CIBloom" (radius σ, intensity k) with its blur taken at half resolution, for
// a finite picture: per premultiplied component o = s + k·b − s·k·b, where b is the picture
// reduced to half size (each 2 × 2 block averaged), blurred by "CIGaussianBlur" with
// σ′ = √((σ² − 1)/4) and enlarged back bilinearly: the three steps together spread a point
// as a blur of σ does (variances ¼ + 4σ′² + ¾ = σ² per axis). A quarter of the blur's work;
// for σ ≥ 4 the glow stays within two steps of 8 bits of CIBloom's. Values above 1 (k > 1)
// are kept as floats. The output keeps the picture's extent, so its border glows only
// inwards. A smaller radius, or an infinite or empty picture: "CIBloom" itself.
Imagen resplandor(const Imagen& imagen, double radio, double intensidad);

// The two steps of that glow's blur, for recipes that keep the half-size blur or that blur a
// picture without end (a clamped picture, or one computed from it):
// the picture at half size, pixel (i, j) the mean of pixels 2i and 2i + 1 of rows 2j and
// 2j + 1 (for a picture without end, one without end too);
Imagen reducidaAMitad(const Imagen& imagen);
// and a half-size picture enlarged back to twice its size, bilinear.
Imagen ampliadaAlDoble(const Imagen& mitad);
// For a picture without end and the frame `marco`: the blur of σ = radio of the picture at
// half size, as resplandor takes it, over the half-size pixels that ampliadaAlDoble needs
// to cover the frame. Its enlargement is, over the frame, the blur of σ = radio of the
// picture, as resplandor approximates it.
Imagen difusaAMitad(const Imagen& imagen, const Rectangulo& marco, double radio);
// mezclaBloom(s, ampliadaAlDoble(difusa), k), the same values in one pass: the enlargement
// is computed along each row beside the screen instead of stored.
Imagen resplandorDeMitad(const Imagen& s, const Imagen& difusa, double k);

} // namespace tarvela
