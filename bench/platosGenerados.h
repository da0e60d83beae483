#pragma once

// What the benchmarks of the window share: tracks made by the project's script, loaded into
// the decks of an engine, and a window shown on the display.

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace tarvela::bench {

// Generates the test tracks (30 s each: "pista-a.wav", and "pista-b.mp4" with a picture) into
// `carpeta`, then loads archivos[i] into deck i and waits for each load; the program ends
// when one fails.
inline void cargarPistasGeneradas(Motor& motor, const std::filesystem::path& carpeta,
                                  const std::array<const char*, 4>& archivos) {
    const std::string orden =
        std::string(TARVELA_SCRIPTS) + "/generar-pistas-prueba '" + carpeta.string() + "' 30";
    if (std::system(orden.c_str()) != 0) std::exit(1);
    for (int i = 0; i < 4; ++i) {
        cargarPista(motor.deck(i),
                    QString::fromStdString((carpeta / archivos[size_t(i)]).string()));
        if (!esperarCarga(motor.deck(i))) {
            std::fprintf(stderr, "No se cargó la pista del plato %d\n", i + 1);
            std::exit(1);
        }
    }
}

// Shows the window and handles events until the display has exposed it (10 s at most).
inline bool mostrarVentana(QWidget& w) {
    w.show();
    QElapsedTimer t;
    t.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return w.windowHandle() && w.windowHandle()->isExposed();
}

// Runs the benchmarks with an application object, the user's settings and data kept under
// `casa`; `alTerminar` runs before the application object goes.
inline int correrConVentanas(int argc, char** argv, const std::filesystem::path& casa,
                             const std::function<void()>& alTerminar) {
    setenv("XDG_CONFIG_HOME", (casa / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (casa / "datos-usuario").c_str(), 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    alTerminar();
    return 0;
}

} // namespace tarvela::bench
