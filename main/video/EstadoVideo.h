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

// What one channel's picture is made of. Two channels alike here show the same picture, unless
// a part of it moves with time (cuadroAnimado, Visualizador::quieto).
struct FormaCanal {
    bool conPista = false;                                // the deck holds a track or a clip
    bool tieneVideo = false;                              // the channel has a clip output
    FuenteSinVideo fuente = FuenteSinVideo::visualizador; // shown without a clip
    Visualizacion visualizacion = Visualizacion::halos;
    std::array<SlotVisual, 2> visuales{}; // the deck's two visual slots
    std::optional<EfectoVisual> efectoAV;
    double mezclaAV = 0;
    ColorRGBA color{0.24, 0.55, 1.0, 1}; // blue; deck 2's is red

    bool operator==(const FormaCanal&) const = default;
};

// What a channel's deck does now: read only by the parts of the picture that move (a visual,
// an effect), which decide themselves whether it changes them.
struct PulsoCanal {
    bool tocando = false;
    double beat = 0;
    NivelesAudio niveles;
};

// What the frame is made of: two snapshots alike here give the same frame, the clips' new
// pictures and the parts that move with time aside.
struct FormaCuadro {
    std::array<FormaCanal, 2> canales{};
    double x = 0.5; // transition position: 0 all channel 0, 1 all channel 1
    TransicionVideo transicion = TransicionVideo::blend;
    std::vector<CapaTexto> textos;                       // visible, in list order
    std::vector<std::pair<CapaImagen, Imagen>> imagenes; // visible and decoded, in list order
    std::array<SlotVisual, 2> visualesMaster{};
    // The slideshow moves on its own clock: set only while a channel shows it.
    std::optional<Imagen> fotoActual;
    std::optional<Imagen> fotoSiguiente;
    double progresoFoto = 0;  // cross-fade towards the next photo, 0 … 1
    Tamano tamano{1280, 720}; // program frame size

    bool operator==(const FormaCuadro&) const = default;
};

// The whole description of the next frame.
struct EstadoVideo {
    FormaCuadro forma;
    std::array<PulsoCanal, 2> pulsos{};
    double beatMaster = 0;
    NivelesAudio nivelesMaster;
};

// Without a clip, a deck holding something shows its source `f`; an empty deck the logo.
bool muestraFuente(const FormaCanal& c, FuenteSinVideo f);
// The picture of a snapshot moves with time alone, whatever the next snapshot says: an
// effect is switched on (effects follow time, the beat and the sound, and some keep memory
// from frame to frame). A generated visual is judged by its visualiser, which alone knows
// whether its decays have settled (VideoMotor::cambiaCuadro).
bool cuadroAnimado(const EstadoVideo& e);

} // namespace tarvela
