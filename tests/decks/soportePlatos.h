#pragma once

// Helpers shared by the deck tests: tracks that need no decoding, loaded with a fixed
// analysis on the engine harness.

#include "decks/Deck.h"
#include "soporte/FuentePrueba.h"
#include "soporte/Medios.h"
#include "soporte/MotorPrueba.h"

#include <QObject>

#include <cmath>
#include <string>

namespace tarvela::pruebas {

// Drops the jobs waiting on the background queue: at construction, the sampler's synthesis
// of its kits, which deck tests never play and which costs most of their running time.
inline MotorPrueba& sinKits(MotorPrueba& m) {
    m.fondo->descartar();
    return m;
}

// A track of a 440 Hz sine at half scale, `segundos` long, made once per name.
inline Pista pistaSeno(const std::string& nombre, double segundos) {
    const auto frames = static_cast<int64_t>(std::lround(segundos * 44100));
    const auto archivo = archivoPrueba(nombre, frames, [](int64_t k) {
        const auto v = static_cast<int16_t>(
            std::lround(16384 * std::sin(2 * M_PI * 440 * static_cast<double>(k) / 44100)));
        return std::pair<int16_t, int16_t>{v, v};
    });
    return pistaDe(archivo, segundos);
}

// Loads a sine track with a straight grid of `bpm` from beat 0 into the deck.
inline Deck& cargarConTempo(MotorPrueba& m, int deck, double bpm, double segundos = 20,
                            Pista pista = {}) {
    if (pista.ruta.isEmpty()) pista = pistaSeno("tempo", segundos);
    m.analisis = analisisRecto(bpm, 0, segundos);
    return m.cargar(deck, pista);
}

// The test clip of that many seconds (`clipDePrueba`) as the library lists a video track.
inline Pista pistaClip(int segundos) {
    Pista clip = pistaDe(clipDePrueba(segundos), segundos);
    clip.esVideo = true;
    return clip;
}

// Counts the notifications of a model while it lives.
struct Avisos {
    int n = 0;
    QObject contexto;
    template <class T> explicit Avisos(T& modelo) {
        QObject::connect(&modelo, &T::cambio, &contexto, [this] { ++n; });
    }
};

} // namespace tarvela::pruebas
