#pragma once

// Drum patterns at a known tempo, for the tests of the beat grid's phase: one bar of
// sixteenths per instrument, repeated, with a kick whose attack can be soft, open and closed
// hi-hats, a snare, and a held pad chord. The true beat times are those of the quarter notes.
// Deterministic.

#include "SintesisPrueba.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

namespace tarvela::pruebas {

struct Ritmo {
    const char* nombre;
    double bpm;
    // One bar of sixteen steps per instrument: 'x' strikes on that step.
    std::string_view bombo = "";
    std::string_view caja = "";
    std::string_view charles = "";        // closed hi-hat
    std::string_view charlesAbierto = ""; // open hi-hat
    std::string_view bajo = "";           // a short bass note at 55 Hz
    double ataqueBombo = 0.0;             // seconds the kick takes to rise: 0 is a hard attack
    bool colchon = false;                 // a held chord under the drums
};

struct PistaRitmo {
    std::vector<float> mono;   // 44.1 kHz
    std::vector<double> beats; // true beat times, seconds: the quarter notes
};

inline PistaRitmo generarRitmo(const Ritmo& r, double segundos = 25.0, double inicio = 0.37) {
    constexpr double sr = 44100.0;
    constexpr double dosPi = 2.0 * std::numbers::pi;
    PistaRitmo p;
    p.mono.assign(static_cast<std::size_t>(segundos * sr), 0.0f);
    SintesisPrueba sintesis{p.mono, 987654321u};
    const auto ruido = [&] { return sintesis.ruido(); };
    const auto sumar = [&](double t, double dur, auto&& muestra) {
        sintesis.sumar(t, dur, muestra);
    };
    const auto bombo = [&](double t) {
        double fase = 0.0;
        sumar(t, 0.4, [&](double s) {
            fase += dosPi * (50.0 + 100.0 * std::exp(-s / 0.025)) / sr;
            const double subida = r.ataqueBombo > 0 ? std::min(1.0, s / r.ataqueBombo) : 1.0;
            return 0.8 * subida * std::exp(-s / 0.15) * std::sin(fase);
        });
    };
    const auto caja = [&](double t) {
        sumar(t, 0.25, [&](double s) {
            return 0.45 * std::exp(-s / 0.06) * ruido() +
                   0.3 * std::exp(-s / 0.08) * std::sin(dosPi * 185.0 * s);
        });
    };
    const auto bajo = [&](double t) {
        sumar(t, 0.2, [&](double s) {
            return 0.5 * std::min(1.0, s / 0.005) * std::exp(-s / 0.08) *
                   std::sin(dosPi * 55.0 * s);
        });
    };
    // Differenced noise: a hiss with most of its energy high up.
    const auto platillo = [&](double t, double nivel, double caida) {
        double previo = 0.0;
        sumar(t, 6 * caida, [&](double s) {
            const double x = ruido(), d = x - previo;
            previo = x;
            return nivel * std::exp(-s / caida) * d;
        });
    };

    const double paso = 15.0 / r.bpm; // a sixteenth
    const double fin = segundos - 0.5;
    const auto toca = [](std::string_view patron, int i) {
        return !patron.empty() && patron[static_cast<std::size_t>(i) % patron.size()] == 'x';
    };
    for (int i = 0;; ++i) {
        const double t = inicio + i * paso;
        if (t >= fin) break;
        if (i % 4 == 0) p.beats.push_back(t);
        if (toca(r.bombo, i)) bombo(t);
        if (toca(r.caja, i)) caja(t);
        if (toca(r.bajo, i)) bajo(t);
        if (toca(r.charles, i)) platillo(t, 0.2, 0.012);
        if (toca(r.charlesAbierto, i)) platillo(t, 0.35, 0.1);
    }
    if (r.colchon) {
        static constexpr double acorde[] = {110.0, 220.0, 261.63, 329.63, 392.0};
        for (std::size_t k = 0; k < p.mono.size(); ++k) {
            const double s = static_cast<double>(k) / sr;
            double v = 0.0;
            for (const double f : acorde)
                v += std::sin(dosPi * f * s) + 0.5 * std::sin(dosPi * 1.003 * f * s);
            p.mono[k] += static_cast<float>(0.04 * std::min(1.0, s / 0.5) * v);
        }
    }
    return p;
}

} // namespace tarvela::pruebas
