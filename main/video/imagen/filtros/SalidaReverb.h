#pragma once

// Any thread: building it only builds a recipe.

#include "video/imagen/Imagen.h"

namespace tarvela {

struct ParametrosSalidaReverb {
    double intensidad = 1; // k of the glow
    double zoom = 1;       // of the feedback, about the centre
    double cx = 0, cy = 0; // the centre, in full-size pixels
    double retencion = 1;  // the feedback's colour is multiplied by it
};

// What Reverb AV shows, in one pass over the frame's rows, per premultiplied pixel:
// - the glow g = s + k·b − s·k·b (as "CIBloom" screens its blur) of the picture s, with b
//   the glow's half-size blur `difusa` enlarged as ampliadaAlDoble does;
// - the feedback d: the half-size picture `cola` sampled bilinearly, for the full-size
//   point x, at ((x − centre)/zoom + centre)/2, its colour times the retention (alpha kept);
// - the lighter of g and d (as "CILightenBlendMode" with g the source) at half strength
//   (the colour halved), screened over g (as "CIScreenBlendMode").
// s and cola are pictures without end (clamped); the extent is s's.
Imagen salidaReverb(const Imagen& s, const Imagen& difusa, const Imagen& cola,
                    const ParametrosSalidaReverb& p);

} // namespace tarvela
