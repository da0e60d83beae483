#pragma once

// Main thread.

#include "audio/DeckRT.h"
#include "decks/ProcesoCarga.h"

#include <QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tarvela {

class AlmacenAjustes;
class Ejecutor;
class ProveedorAudio;
class Reloj;

// What the engine and the models below it take from the world: time, where work runs, the
// settings store, the audio system and the data folder. Whatever is left empty gets the
// real one; tests fill in fakes they drive by hand.
struct EntornoMotor {
    // Time steps and animations (monotonic), calendar-bound steps (wall clock).
    // Default: RelojSistema.
    std::shared_ptr<Reloj> reloj;
    // Jobs for the main thread. Default: the event loop.
    std::shared_ptr<Ejecutor> principal;
    // Background jobs (decoding, analysis, synthesis). Default: EjecutorFondo, threads of
    // its own at background priority.
    std::shared_ptr<Ejecutor> fondo;
    // Preferences, layout and other interface state. Default: the file of ajustes().
    std::shared_ptr<AlmacenAjustes> ajustes;
    // Devices and streams. Default: proveedorSistema().
    ProveedorAudio* audio = nullptr;
    // The data folder: the library file and the sampler's presets. Default: Rutas::soporte().
    std::optional<std::filesystem::path> carpetaDatos;
    // The clock the real-time players stamp their renders with; it must run with `reloj`'s
    // monotonic seconds, or heard positions drift from the engine's.
    double (*relojRT)() = &DeckRT::relojMedios;
    // The 1/60 s tick timer and the video engine's frame thread. Tests call Motor::tick()
    // and VideoMotor::cuadro() themselves.
    bool temporizador = true;
    // The logo the video shows; none: the application's logo; a null image: none (black).
    std::optional<QImage> logo;
    // Threads that render video frames; 0: max(1, cores − 1).
    int hilosVideo = 0;
    // How deck loads decode and analyse a track. An empty step gets the real one.
    ProcesoCarga carga;
    // Shows a finished recording to the user. Default: mostrarEnCarpeta (the file manager).
    std::function<void(const std::filesystem::path&)> mostrarArchivo;
};

} // namespace tarvela
