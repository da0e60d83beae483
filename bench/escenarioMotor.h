#pragma once

// The engine of the view benchmarks: decks loaded with silent tracks of any length (sparse
// sample files that cost neither time nor disk) and an analysis made here: 124 BPM, a kick on
// every beat and hats between, louder after the intro, some noise. The engine runs on the
// machine's own output, its background work is run by hand, and it is ticked by hand.

#include "analysis/Analisis.h"
#include "audio/Rutas.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tarvela::bench {

namespace fs = std::filesystem;

// The tempo of the scene's tracks.
constexpr double bpmEscenario = 124;

// A silent track of that many seconds in the sample cache, and its analysis.
Pista pistaLarga(const fs::path& carpeta, int segundos) {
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

Analisis analisisDe(double duracion) {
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
    fs::path carpeta;
    // The engine's background work, run by hand: no pooled thread of the engine's is busy
    // while a frame is measured, so that any pooled thread that is belongs to Qt.
    std::shared_ptr<bench::ColaMano> fondo = std::make_shared<bench::ColaMano>();
    std::unique_ptr<Motor> motor;

    explicit Escenario(const fs::path& c) : carpeta(c) {
        EntornoMotor e;
        e.fondo = fondo;
        e.carpetaDatos = carpeta / "datos";
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        e.carga.analizar = [](const FuentePCM& f, const fs::path&) {
            return analisisDe(f.duracion());
        };
        motor = std::make_unique<Motor>(std::move(e));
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

} // namespace tarvela::bench
