#pragma once

// The test's thread only: it is the engine's main thread and, while it renders, its render
// thread.

#include "analysis/Analisis.h"
#include "decks/ModoCarga.h"
#include "decks/Motor.h"
#include "library/Pista.h"
#include "plataforma/AlmacenAjustes.h"
#include "soporte/ColaManual.h"
#include "soporte/ProveedorPrueba.h"
#include "soporte/RelojManual.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarvela::pruebas {

// The whole engine without a window or a sound card, driven by hand: a manual clock shared
// with the real-time players, manual main and background queues, settings in memory, a
// sound system whose streams never pull audio, and the library in a fresh temporary folder.
// The tick timer is off: paso() renders the mixer for the coming 1/60 s (735 frames), moves
// the clock to its end and ticks, so that at every tick a playing deck is heard exactly at
// the end of what was rendered and positions never drift. The video frame thread is off
// too: VideoMotor::cuadro() composes a frame when the test calls it.
//
// One harness at a time: the real-time players read the most recently created manual clock.
// Never choose the output "Sin salida" here: its own thread would render too.
class MotorPrueba {
public:
    static constexpr int framesPorPaso = 735;

    struct Opciones {
        // What the settings store holds before the engine reads it (bytes or text).
        QHash<QString, QVariant> ajustes;
        // Tracks written into the library file before the engine loads it.
        std::vector<Pista> pistas;
        // Runs last before the engine is built (to set up the sound system, the clock...).
        std::function<void(MotorPrueba&)> antes;
        // The video engine's logo; none: the application's (see EntornoMotor::logo).
        std::optional<QImage> logo;
    };

    MotorPrueba();
    explicit MotorPrueba(Opciones opciones);
    ~MotorPrueba();

    Motor& motor() const { return *motor_; }
    Motor* operator->() const { return motor_.get(); }

    // Engine steps of 1/60 s: render, clock, tick.
    void paso(int n = 1);
    // As many steps as fit in that many seconds (rounded to the nearest step).
    void segundos(double s);
    // Renders that many frames now, marked as the render thread, without moving the clock.
    void renderizar(int frames);
    // The frames of the last render.
    const std::vector<float>& l() const { return l_; }
    const std::vector<float>& r() const { return r_; }
    // With acumular set, every rendered frame is appended to salidaL and salidaR.
    bool acumular = false;
    std::vector<float> salidaL, salidaR;

    // Runs background and main jobs, oldest first, until none is left; returns how many ran.
    int ejecutarTrabajos();

    // What deck loads take as the analysis of every track while set; the real analysis
    // (from the cache, or computed) while empty. Read when a load's job runs.
    std::optional<Analisis> analisis;
    // What loads of one file take as its analysis, before `analisis`.
    std::map<std::filesystem::path, Analisis> analisisDe;
    // The files the engine showed in the file manager, in order (nothing is shown for real).
    std::vector<std::filesystem::path> mostrados;

    // Loads the track into the deck and runs the jobs until the load is over.
    Deck& cargar(int deck, const Pista& pista, ModoCarga modo = ModoCarga::todo);

    const std::shared_ptr<RelojManual> reloj = std::make_shared<RelojManual>();
    const std::shared_ptr<ColaManual> principal = std::make_shared<ColaManual>();
    const std::shared_ptr<ColaManual> fondo = std::make_shared<ColaManual>();
    const std::shared_ptr<AlmacenMemoria> ajustes = std::make_shared<AlmacenMemoria>();
    ProveedorPrueba audio;
    // The data folder: the library file and the sampler presets live here.
    const std::filesystem::path carpeta;

private:
    std::vector<float> l_, r_;
    std::unique_ptr<Motor> motor_;
};

// A track record for a file, with its duration in seconds (as the library would have it).
Pista pistaDe(const std::filesystem::path& archivo, double duracion);

// An analysis with a straight grid: `bpm` beats a minute from `primerBeat` over `duracion`
// seconds (no beats without a tempo), flat peaks and bands, no key, the loudness given.
Analisis analisisRecto(double bpm, double primerBeat, double duracion, double lufs = -14);

} // namespace tarvela::pruebas
