#pragma once

// Any thread: plain values. The engine tick writes one under the video engine's lock and
// the frame queue composes from its own copy; the pictures in it are immutable, so copies
// share them read-only.

#include "video/CapasVideo.h"
#include "video/EfectoVisual.h"
#include "video/FuenteSinVideo.h"
#include "video/NivelesAudio.h"
#include "video/SlotVisual.h"
#include "video/TransicionVideo.h"
#include "video/Visualizacion.h"
#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tarvela {

// One channel of the next frame.
struct EstadoCanal {
    bool conPista = false;   // the deck holds a track or a clip
    bool tieneVideo = false; // the channel has a clip output
    double beat = 0;
    NivelesAudio niveles;
    FuenteSinVideo fuente = FuenteSinVideo::visualizador; // shown without a clip
    Visualizacion visualizacion = Visualizacion::halos;
    std::array<SlotVisual, 2> visuales{}; // the deck's two visual slots
    std::optional<EfectoVisual> efectoAV;
    double mezclaAV = 0;
    ColorRGBA color{0.24, 0.55, 1.0, 1}; // blue; deck 2's is red
};

// The whole description of the next frame.
struct EstadoVideo {
    std::array<EstadoCanal, 2> canales{};
    double x = 0.5; // transition position: 0 all channel 0, 1 all channel 1
    TransicionVideo transicion = TransicionVideo::blend;
    std::vector<CapaTexto> textos;                       // visible, in list order
    std::vector<std::pair<CapaImagen, Imagen>> imagenes; // visible and decoded, in list order
    std::array<SlotVisual, 2> visualesMaster{};
    double beatMaster = 0;
    NivelesAudio nivelesMaster;
    std::optional<Imagen> fotoActual;
    std::optional<Imagen> fotoSiguiente;
    double progresoFoto = 0;  // cross-fade towards the next photo, 0 … 1
    Tamano tamano{1280, 720}; // program frame size
};

// The picture of a snapshot moves with time alone, whatever the next snapshot says: a
// generated visual is on screen, or an effect is switched on (effects follow time, the beat
// and the sound, and some keep memory from frame to frame).
bool cuadroAnimado(const EstadoVideo& e);
// Two snapshots of which neither moves with time give the same frame (the clips' pictures
// aside, which the channels hold): what the frame is made of is the same, the levels and
// beats only the animated parts read left out.
bool mismoCuadro(const EstadoVideo& a, const EstadoVideo& b);

} // namespace tarvela
