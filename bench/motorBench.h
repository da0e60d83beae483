#pragma once

// An engine for the benchmarks of the views: no tick timer nor frame thread, settings in
// memory (or a store of the caller's), its data folder in the benchmarks' temporary home, its
// main and background queues run by hand, and deck loads that take the benchmarks' track
// with a straight grid instead of decoding and analysing a file.

#include "analysis/Analisis.h"
#include "decks/Deck.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "library/Pista.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace tarvela::bench {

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
        EntornoMotor e;
        e.carpetaDatos = std::filesystem::path(qgetenv("HOME").constData()) / "datos";
        std::filesystem::create_directories(*e.carpetaDatos);
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        e.principal = principal;
        e.fondo = fondo;
        e.carga.abrir = [](const std::filesystem::path&) { return pista(); };
        e.carga.analizar = [bpm](const FuentePCM&, const std::filesystem::path&) {
            return analisisRecto(bpm);
        };
        if (ajustar) ajustar(e);
        motor = std::make_unique<Motor>(std::move(e));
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

} // namespace tarvela::bench
