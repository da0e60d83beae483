#pragma once

// What the benchmarks of the interface's panels share: a temporary home, one engine for the
// whole program (no tick timer: the benchmark ticks it), tracks made by the ffmpeg tool and
// loaded onto decks, and the program's entry, which frees the engine before the application
// object.

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ejecutar.h"
#include "library/Pista.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tarvela::bench {

inline CasaTemporal& casaPaneles() {
    static CasaTemporal c;
    return c;
}

inline std::unique_ptr<Motor>& motorGuardado() {
    static std::unique_ptr<Motor> m;
    return m;
}

// The engine, made at the first call: its data in the temporary home, settings in memory.
inline Motor& motorPaneles() {
    std::unique_ptr<Motor>& m = motorGuardado();
    if (!m) {
        EntornoMotor e;
        e.carpetaDatos = casaPaneles().raiz / "datos";
        std::filesystem::create_directories(*e.carpetaDatos);
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        m = std::make_unique<Motor>(std::move(e));
    }
    return *m;
}

// A stereo sine of that frequency and length as a WAV file in the temporary home, made once.
inline std::filesystem::path tonoPaneles(int hz, int segundos) {
    const std::filesystem::path wav = casaPaneles().raiz / ("tono-" + std::to_string(hz) + "-" +
                                                            std::to_string(segundos) + ".wav");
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

// The program's entry: off screen, in the temporary home. `alTerminar` frees what the
// benchmarks built over the engine; then the engine goes, before the application object.
inline int principalPaneles(int argc, char** argv, const std::function<void()>& alTerminar = {}) {
    casaPaneles();
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_MUSIC_DIR"})
        unsetenv(v);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (alTerminar) alTerminar();
    motorGuardado().reset();
    return 0;
}

} // namespace tarvela::bench
