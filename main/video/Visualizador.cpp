#include "video/Visualizador.h"

#include "video/UtilVideo.h"

namespace tarvela {

// A stand-in until the drawings exist: every visual is black.

Visualizador::Visualizador() = default;

Imagen Visualizador::imagen(Visualizacion, Tamano tamano, const NivelesAudio&, double, double,
                            const ColorRGBA&) {
    return UtilVideo::negro(tamano);
}

} // namespace tarvela
