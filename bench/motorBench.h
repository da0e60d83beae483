#pragma once

// The engines of the view benchmarks, and their program's entry. Every engine has no tick
// timer nor frame thread (the benchmark ticks it), settings in memory unless the caller gives
// a store, and its data folder in the benchmarks' temporary home. Three kinds of deck load:
// - `MotorBench`: main and background queues run by hand; loads take the benchmarks' track
//   with a straight grid instead of decoding and analysing a file;
// - `Escenario`: background queue run by hand; silent tracks of any length (sparse sample
//   files that cost neither time nor disk) with an analysis made here: 124 BPM, a kick on
//   every beat and hats between, louder after the intro, some noise;
// - `motorPaneles()`: one engine for the whole program with its own background threads, and
//   tones made by the ffmpeg tool, decoded and analysed as a user's file is.

#include "analysis/Analisis.h"
#include "audio/Rutas.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "ejecutar.h"
#include "library/Pista.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace tarvela::bench {

// The temporary home of the program's engine, made at the first call.
inline CasaTemporal& casaBench() {
    static CasaTemporal c;
    return c;
}

// What every engine here takes: its data in `carpeta`/datos, settings in memory, no timer.
inline EntornoMotor entornoBench(const std::filesystem::path& carpeta) {
    EntornoMotor e;
    e.carpetaDatos = carpeta / "datos";
    std::filesystem::create_directories(*e.carpetaDatos);
    e.ajustes = std::make_shared<AlmacenMemoria>();
    e.temporizador = false;
    return e;
}

// A straight grid of `bpm` over the benchmarks' track, flat peaks and bands, with a key.
inline Analisis analisisRecto(double bpm = 120) {
    Analisis a;
    a.bpm = bpm;
    a.duracion = double(segundosPista);
    a.finAudible = a.duracion;
    a.lufs = -14;
    a.tonica = 9;
    a.menor = true;
    a.confianzaTono = 0.8;
    const auto bloques = size_t(a.duracion * Analisis::porSegundo);
    a.picos.assign(bloques, 128);
    a.bandas.assign(4 * bloques, 64);
    for (int k = 0; k * 60 / bpm < a.duracion; ++k)
        a.beats.push_back(k * 60 / bpm);
    return a;
}

struct MotorBench {
    std::shared_ptr<ColaMano> principal = std::make_shared<ColaMano>();
    std::shared_ptr<ColaMano> fondo = std::make_shared<ColaMano>();
    std::unique_ptr<Motor> motor;

    // `ajustar` fills in what else the engine is to take (a settings store, the logo...).
    explicit MotorBench(double bpm = 120, std::function<void(EntornoMotor&)> ajustar = {}) {
        // The track first: it makes the temporary home the data folder goes in.
        pista();
        EntornoMotor e = entornoBench(std::filesystem::path(qgetenv("HOME").constData()));
        e.principal = principal;
        e.fondo = fondo;
        e.carga.abrir = [](const std::filesystem::path&) { return pista(); };
        e.carga.analizar = [bpm](const FuentePCM&, const std::filesystem::path&) {
            return analisisRecto(bpm);
        };
        if (ajustar) ajustar(e);
        motor = std::make_unique<Motor>(std::move(e));
        acoplarAutomix(*motor);
        // The sampler's kits are no view benchmark's.
        fondo->trabajos.clear();
    }

    // Loads the benchmarks' track into the deck and runs the jobs until it is in.
    Deck& cargar(int id) {
        Pista p;
        p.ruta = QStringLiteral("/tmp/pista.wav");
        p.titulo = QStringLiteral("Pista");
        p.duracion = double(segundosPista);
        Deck& d = motor->deck(id);
        d.cargar(p);
        fondo->ejecutar();
        principal->ejecutar();
        if (d.cargando() || !(d.bpm() > 0)) std::abort();
        return d;
    }
};

// The tempo of the scene's tracks.
constexpr double bpmEscenario = 124;

// A silent track of that many seconds in the sample cache, and its analysis.
inline Pista pistaLarga(const std::filesystem::path& carpeta, int segundos) {
    namespace fs = std::filesystem;
    const fs::path origen = carpeta / ("pista-" + std::to_string(segundos) + ".wav");
    if (!fs::exists(origen)) {
        std::ofstream(origen) << "pista " << segundos;
        const fs::path pcm = Rutas::cache() / (Rutas::clave(origen) + ".pcm");
        std::ofstream(pcm, std::ios::binary).close();
        fs::resize_file(pcm, uintmax_t(segundos) * 44100 * 4);
    }
    Pista p;
    p.ruta = QString::fromStdString(origen.string());
    p.titulo = QStringLiteral("Pista de %1 s").arg(segundos);
    p.duracion = segundos;
    return p;
}

inline Analisis analisisDe(double duracion) {
    Analisis a;
    a.bpm = bpmEscenario;
    a.duracion = duracion;
    a.finAudible = duracion;
    const auto n = size_t(duracion * Analisis::porSegundo);
    a.picos.resize(n);
    a.bandas.resize(4 * n);
    const double beat = 60 / bpmEscenario;
    uint32_t azar = 12345;
    const auto ruido = [&] {
        azar = azar * 1664525u + 1013904223u;
        return double(azar >> 8) / double(1 << 24);
    };
    const auto byte = [](double v) { return uint8_t(std::lround(255 * std::clamp(v, 0.0, 1.0))); };
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / Analisis::porSegundo;
        const double fase = std::fmod(t, beat) / beat;
        const double bombo = std::exp(-8 * fase), charles = std::exp(-30 * std::abs(fase - 0.5));
        const double seccion = t < 30 ? 0.5 : 0.85 + 0.15 * std::sin(t / 20);
        a.picos[i] = byte(seccion * (0.2 + 0.6 * bombo + 0.2 * charles + 0.15 * ruido()));
        a.bandas[4 * i] = byte(0.9 * bombo + 0.1 * ruido());
        a.bandas[4 * i + 1] = byte(0.3 + 0.2 * ruido());
        a.bandas[4 * i + 2] = byte(0.2 + 0.3 * charles + 0.1 * ruido());
        a.bandas[4 * i + 3] = byte(0.7 * charles + 0.1 * ruido());
    }
    for (double t = 0; t < duracion; t += beat)
        a.beats.push_back(t);
    return a;
}

// The engine with its decks loaded and playing on the machine's own output, ticked by hand.
struct Escenario {
    std::filesystem::path carpeta;
    // The engine's background work, run by hand: no pooled thread of the engine's is busy
    // while a frame is measured, so that any pooled thread that is belongs to Qt.
    std::shared_ptr<ColaMano> fondo = std::make_shared<ColaMano>();
    std::unique_ptr<Motor> motor;

    explicit Escenario(const std::filesystem::path& c) : carpeta(c) {
        EntornoMotor e = entornoBench(carpeta);
        e.fondo = fondo;
        e.carga.analizar = [](const FuentePCM& f, const std::filesystem::path&) {
            return analisisDe(f.duracion());
        };
        motor = std::make_unique<Motor>(std::move(e));
        acoplarAutomix(*motor);
    }

    // Loads the track unless the deck holds it already (a benchmark's function runs several
    // times).
    Deck& cargar(int deck, int segundos, bool tocar) {
        Deck& d = motor->deck(deck);
        const Pista p = pistaLarga(carpeta, segundos);
        if (d.pista() && d.pista()->ruta == p.ruta) {
            if (tocar && !d.tocando()) d.reproducir();
            return d;
        }
        d.pausar(false);
        bool listo = false;
        d.cargar(p, ModoCarga::todo, [&] { listo = true; });
        fondo->ejecutar();
        while (!listo) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (!d.cargando() && !listo) {
                std::fprintf(stderr, "No se cargó la pista: %s\n",
                             qPrintable(d.mensaje().value_or("")));
                std::exit(1);
            }
        }
        // A cue and two hot cues just ahead: their flags are drawn too.
        const double t = segundos / 3.0;
        d.buscar(t);
        d.ponerCue(t + 1);
        Deck::Cues cues{};
        cues[0] = PuntoCue{t + 2, "", 0};
        cues[3] = PuntoCue{t + 3, "", 3};
        d.ponerCues(cues);
        if (tocar) d.reproducir();
        return d;
    }

    void esquema(ColorOnda c) {
        Preferencias p = motor->prefs();
        p.colorOnda = c;
        motor->ponerPrefs(p);
    }
};

inline std::unique_ptr<Motor>& motorGuardado() {
    static std::unique_ptr<Motor> m;
    return m;
}

// The program's one engine with background threads of its own, made at the first call.
inline Motor& motorPaneles() {
    std::unique_ptr<Motor>& m = motorGuardado();
    if (!m) {
        m = std::make_unique<Motor>(entornoBench(casaBench().raiz));
        acoplarAutomix(*m);
    }
    return *m;
}

// A stereo sine of that frequency and length as a WAV file in the temporary home, made once.
inline std::filesystem::path tonoPaneles(int hz, int segundos) {
    const std::filesystem::path wav =
        casaBench().raiz / ("tono-" + std::to_string(hz) + "-" + std::to_string(segundos) + ".wav");
    if (std::filesystem::exists(wav)) return wav;
    if (!ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                   "sine=frequency=" + std::to_string(hz) +
                       ":sample_rate=44100:duration=" + std::to_string(segundos),
                   "-ac", "2", wav.string()}))
        std::abort();
    return wav;
}

// Loads the file onto the deck and waits (running the event loop) until it is installed.
inline Deck& cargarPaneles(Deck& d, const std::filesystem::path& archivo, double duracion) {
    Pista p;
    p.ruta = QString::fromStdString(archivo.string());
    p.titulo = QString::fromStdString(archivo.stem().string());
    p.duracion = duracion;
    d.cargar(p);
    QElapsedTimer t;
    t.start();
    while ((d.cargando() || !d.pista()) && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!d.pista() || d.duracion() <= 0) std::abort();
    return d;
}

// The program's entry: off screen, in the temporary home. `preparar` builds what the benchmarks
// share (after the application object); `alTerminar` frees what they built over an engine,
// and the engine of `motorPaneles()` goes after it, before the application object.
inline int principalBench(int argc, char** argv, const std::function<void()>& preparar = {},
                          const std::function<void()>& alTerminar = {}) {
    casaBench();
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_MUSIC_DIR"})
        unsetenv(v);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (preparar) preparar();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (alTerminar) alTerminar();
    motorGuardado().reset();
    return 0;
}

} // namespace tarvela::bench
