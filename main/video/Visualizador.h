#pragma once

// The video queue only: one frame at a time; the object keeps state between frames.

#include "video/NivelesAudio.h"
#include "video/Visualizacion.h"
#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

namespace tarvela {

// Draws a channel's generated visual, one picture per frame. Each video channel owns one.
class Visualizador {
public:
    Visualizador();

    // The picture of this frame, exactly `tamano`: the kind, the channel's levels, its deck's
    // beat position (NaN: none), the frame time in seconds and the channel's colour.
    Imagen imagen(Visualizacion visualizacion, Tamano tamano, const NivelesAudio& niveles,
                  double beat, double tiempo, const ColorRGBA& color);
};

} // namespace tarvela
