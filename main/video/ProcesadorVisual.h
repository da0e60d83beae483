#pragma once

// The video queue only: one frame at a time; the object keeps state between frames.

#include "video/EfectoVisual.h"
#include "video/NivelesAudio.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

namespace tarvela {

// Runs the video effects of one slot, with the memory an effect needs from frame to frame.
// Every place that runs effects owns one processor per slot.
class ProcesadorVisual {
public:
    ProcesadorVisual();

    // Forgets the memory (a new track in the channel's deck).
    void reiniciar();
    // The picture with the effect applied: amount (dry/wet) and parameter 0 … 1, the beat
    // position (NaN: none), the levels, the frame time in seconds and the frame size.
    Imagen aplicar(const Imagen& imagen, EfectoVisual efecto, double cantidad, double parametro,
                   double beat, const NivelesAudio& niveles, double tiempo, Tamano tamano);
};

} // namespace tarvela
