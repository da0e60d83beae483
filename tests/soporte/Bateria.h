#pragma once

// Synthetic drum tracks at a known tempo, for the analysis tests and benchmarks: kick on
// beats 1 and 3, snare on 2 and 4, hi-hat on every eighth (the off-beat one delayed when
// swung), and a held bass line under it. Deterministic for a given seed.

#include "SintesisPrueba.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tarvela::pruebas {

struct OpcionesBateria {
    double bpm = 120.0;
    double segundos = 30.0;
    double swing = 0.5;  // position of the off-beat eighth within the beat: 0.5 straight, 2/3 swung
    double deriva = 0.0; // tempo change over the track: from bpm·(1 − d/2) to bpm·(1 + d/2)
    double inicio = 0.5; // time of the first beat, seconds
    bool bajo = true;
    std::uint32_t semilla = 1;
};

struct PistaBateria {
    std::vector<float> mono;   // 44.1 kHz
    std::vector<double> beats; // true beat times, seconds
};

inline PistaBateria generarBateria(const OpcionesBateria& o) {
    constexpr double sr = 44100.0;
    constexpr double dosPi = 2.0 * std::numbers::pi;
    PistaBateria p;
    p.mono.assign(static_cast<std::size_t>(o.segundos * sr), 0.0f);
    SintesisPrueba sintesis{p.mono, o.semilla * 2654435761u + 12345u};
    const auto ruido = [&] { return sintesis.ruido(); };
    const auto sumar = [&](double t, double dur, auto&& muestra) {
        sintesis.sumar(t, dur, muestra);
    };
    const auto bombo = [&](double t) {
        double fase = 0.0;
        sumar(t, 0.3, [&](double s) {
            fase += dosPi * (45.0 + 80.0 * std::exp(-s / 0.03)) / sr;
            return 0.8 * std::exp(-s / 0.12) * std::sin(fase);
        });
    };
    const auto caja = [&](double t) {
        sumar(t, 0.2, [&](double s) {
            return std::exp(-s / 0.05) * (0.35 * ruido() + 0.25 * std::sin(dosPi * 190.0 * s));
        });
    };
    const auto platillo = [&](double t, double nivel) {
        double previo = 0.0;
        sumar(t, 0.06, [&](double s) {
            const double r = ruido(), d = r - previo;
            previo = r;
            return nivel * std::exp(-s / 0.015) * d;
        });
    };

    const double total = o.segundos - 0.5;
    double t = o.inicio;
    // Beat count at the mean tempo, to spread the drift evenly over the track.
    const double nBeats = (total - o.inicio) * o.bpm / 60.0;
    for (int i = 0; t < total; ++i) {
        const double tempo = o.bpm * (1.0 + o.deriva * (static_cast<double>(i) / nBeats - 0.5));
        const double periodo = 60.0 / tempo;
        p.beats.push_back(t);
        if (i % 2 == 0) bombo(t);
        if (i % 2 == 1) caja(t);
        platillo(t, 0.25);
        platillo(t + o.swing * periodo, 0.18);
        if (o.bajo && i % 4 == 0) {
            const double f =
                55.0 * std::pow(2.0, (i / 4 % 4 == 3 ? 5.0 : (i / 4 % 4) * 2.0) / 12.0);
            sumar(t, 4.0 * periodo, [&](double s) {
                return 0.15 * std::min(1.0, s / 0.05) * std::sin(dosPi * f * s);
            });
        }
        t += periodo;
    }
    return p;
}

} // namespace tarvela::pruebas
