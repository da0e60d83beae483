#pragma once

// Patterns at a known tempo, for the tests of the beat grid's phase: one bar of steps per
// instrument, repeated. Drums (a plain kick whose attack can be soft, or a kick with a click
// and a pitch-falling body, its ghost at half level, open and closed hi-hats, a snare), a band
// (a short bass blip, a saw bass with a filter envelope that the kick can duck, chord stabs,
// piano chords, a held pad chord), and an intro without kicks or bass. The true beat times are
// those of the quarter notes, where each sound starts. Deterministic.

#include "SintesisPrueba.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

namespace tarvela::pruebas {

struct Ritmo {
    const char* nombre;
    double bpm;
    int pasosPorBeat = 4; // steps of the patterns in a beat: 4 sixteenths, 3 shuffled eighths
    // One bar of steps per instrument: 'x' strikes on that step.
    std::string_view bombo = "";
    std::string_view caja = "";
    std::string_view charles = "";        // closed hi-hat
    std::string_view charlesAbierto = ""; // open hi-hat
    std::string_view bajo = "";           // a short bass note at 55 Hz
    double ataqueBombo = 0.0;             // seconds the plain kick takes to rise: 0 is hard
    bool colchon = false;                 // a held chord under the rest
    bool bomboReal = false;   // the kick with a click and a pitch-falling body, not the plain one
    double caidaBombo = 0.07; // seconds in which that kick's body falls by 8.7 dB
    std::string_view fantasma = ""; // the kick again at half level
    std::string_view sierra = "";   // saw bass notes through a closing low-pass
    double largoSierra = 0.45;      // beats
    double nivelSierra = 1.0;       // 1: as loud as the kick below 200 Hz (the real kick)
    bool bombeo = false;            // every kick ducks the saw bass (a sidechain)
    std::string_view acordes = "";  // short chord stabs
    std::string_view piano = "";    // piano chords
    int introSinBombo = 0;          // beats at the start without kicks, snare or bass
    double nivelPlatillos = 1.0;    // of the hi-hats
};

struct PistaRitmo {
    std::vector<float> mono;   // 44.1 kHz
    std::vector<double> beats; // true beat times, seconds: the quarter notes
};

namespace sonidos {

constexpr double sr = SintesisPrueba::sr;
constexpr double dosPi = 2.0 * std::numbers::pi;

// A saw wave without the aliasing of its jumps (each rounded off by a polynomial step).
struct Sierra {
    double fase = 0.0;
    double operator()(double f) {
        const double dt = f / sr;
        fase += dt;
        if (fase >= 1.0) fase -= 1.0;
        double v = 2.0 * fase - 1.0;
        if (fase < dt) {
            const double t = fase / dt;
            v -= t + t - t * t - 1.0;
        } else if (fase > 1.0 - dt) {
            const double t = (fase - 1.0) / dt;
            v -= t * t + t + t + 1.0;
        }
        return v;
    }
};

// Four one-pole low-pass sections (24 dB per octave) whose cut-off may change every sample.
struct PasoBajo4 {
    double z[4] = {};
    double operator()(double x, double corte) {
        const double a = 1.0 - std::exp(-dosPi * corte / sr);
        for (double& s : z)
            x = s += a * (x - s);
        return x;
    }
};

} // namespace sonidos

inline PistaRitmo generarRitmo(const Ritmo& r, double segundos = 25.0, double inicio = 0.37) {
    using sonidos::dosPi;
    using sonidos::sr;
    PistaRitmo p;
    p.mono.assign(static_cast<std::size_t>(segundos * sr), 0.0f);
    SintesisPrueba sintesis{p.mono, 987654321u};
    const auto ruido = [&] { return sintesis.ruido(); };
    const auto sumar = [&](double t, double dur, auto&& muestra) {
        sintesis.sumar(t, dur, muestra);
    };
    const double beat = 60.0 / r.bpm;
    const auto bombo = [&](double t, double nivel) {
        double fase = 0.0;
        if (!r.bomboReal) {
            sumar(t, 0.4, [&](double s) {
                fase += dosPi * (50.0 + 100.0 * std::exp(-s / 0.025)) / sr;
                const double subida = r.ataqueBombo > 0 ? std::min(1.0, s / r.ataqueBombo) : 1.0;
                return nivel * 0.8 * subida * std::exp(-s / 0.15) * std::sin(fase);
            });
            return;
        }
        // A body falling from 190 Hz to 48 Hz, most of it gone within 100 ms, and a click of
        // differenced noise over its first milliseconds.
        double previo = 0.0;
        sumar(t, 0.35, [&](double s) {
            fase += dosPi * (48.0 + 142.0 * std::exp(-s / 0.03)) / sr;
            const double x = ruido(), d = x - previo;
            previo = x;
            const double cuerpo = 0.6 * std::min(1.0, s / 0.0005) * std::exp(-s / r.caidaBombo);
            return nivel * (cuerpo * std::sin(fase) + 0.25 * std::exp(-s / 0.0015) * d);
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
    // The bass line's notes, one bar each: A, A, B, G.
    const auto notaBajo = [](int compas) {
        static constexpr double notas[] = {55.0, 55.0, 61.74, 49.0};
        return notas[compas % 4];
    };
    // Its own buffer, which the kicks may duck before it joins the rest. At level 1 its loudest
    // 10 ms below 200 Hz are as loud as the kick's.
    std::vector<float> graves(r.sierra.empty() ? 0 : p.mono.size(), 0.0f);
    SintesisPrueba sintesisGraves{graves, 12345u};
    const auto sierra = [&](double t, double f) {
        sonidos::Sierra onda;
        sonidos::PasoBajo4 filtro;
        const double largo = r.largoSierra * beat;
        sintesisGraves.sumar(t, largo + 0.01, [&](double s) {
            const double envolvente =
                std::min({1.0, s / 0.003, std::max(0.0, (largo + 0.01 - s) / 0.01)});
            const double corte = 250.0 + 1300.0 * std::exp(-s / 0.06);
            return r.nivelSierra * 0.47 * envolvente * filtro(onda(f), corte);
        });
    };
    // A minor seventh and an F major seventh, a bar each, high in the middle.
    const auto acorde = [](int compas) -> const double(&)[4] {
        static constexpr double acordes[2][4] = {{220.0, 261.63, 329.63, 392.0},
                                                 {220.0, 261.63, 349.23, 329.63 * 2}};
        return acordes[compas % 2];
    };
    // Electric piano: each note and its octave, rising in 8 ms and gone within a beat.
    const auto estocada = [&](double t, int compas) {
        const auto& notas = acorde(compas);
        sumar(t, 0.4, [&](double s) {
            double v = 0.0;
            for (const double f : notas)
                v += std::sin(dosPi * f * s) + 0.3 * std::sin(dosPi * 2 * f * s);
            return 0.05 * std::min(1.0, s / 0.008) * std::exp(-s / 0.12) * v;
        });
    };
    // A struck string: its harmonics slightly sharp, the higher ones dying sooner, and a hammer's
    // knock; a bass note under the chord.
    const auto piano = [&](double t, int compas, double fuerza) {
        const auto& notas = acorde(compas);
        double previo = 0.0;
        sumar(t, 1.2, [&](double s) {
            double v = 0.0;
            for (int i = 0; i <= 4; ++i) {
                const double f = i == 4 ? notas[0] / 2 : notas[i % 4];
                for (int h = 1; h <= 6; ++h) {
                    const double fh = h * f * (1.0 + 0.0004 * h * h);
                    v += std::exp(-s * (1.5 + 1.2 * h)) / h * std::sin(dosPi * fh * s);
                }
            }
            const double x = ruido(), d = x - previo;
            previo = x;
            return fuerza * std::min(1.0, s / 0.002) * (0.06 * v + 0.05 * std::exp(-s / 0.004) * d);
        });
    };

    const double paso = beat / r.pasosPorBeat;
    const int pasosCompas = 4 * r.pasosPorBeat;
    const double fin = segundos - 0.5;
    const auto toca = [](std::string_view patron, int i) {
        return !patron.empty() && patron[static_cast<std::size_t>(i) % patron.size()] == 'x';
    };
    std::vector<double> bombos;
    for (int i = 0;; ++i) {
        const double t = inicio + i * paso;
        if (t >= fin) break;
        const int compas = i / pasosCompas;
        const bool banda = i / r.pasosPorBeat >= r.introSinBombo;
        if (i % r.pasosPorBeat == 0) p.beats.push_back(t);
        if (banda && toca(r.bombo, i)) {
            bombo(t, 1.0);
            bombos.push_back(t);
        }
        if (banda && toca(r.fantasma, i)) bombo(t, 0.5);
        if (banda && toca(r.caja, i)) caja(t);
        if (banda && toca(r.bajo, i)) bajo(t);
        if (banda && toca(r.sierra, i)) sierra(t, notaBajo(compas));
        if (banda && toca(r.acordes, i)) estocada(t, compas);
        if (toca(r.piano, i)) piano(t, compas, i % pasosCompas == 0 ? 1.0 : 0.8);
        if (toca(r.charles, i)) platillo(t, 0.2 * r.nivelPlatillos, 0.012);
        if (toca(r.charlesAbierto, i)) platillo(t, 0.35 * r.nivelPlatillos, 0.1);
    }
    if (!graves.empty()) {
        std::size_t siguiente = 0;
        double ultimo = -1e9;
        for (std::size_t k = 0; k < graves.size(); ++k) {
            const double s = static_cast<double>(k) / sr;
            while (siguiente < bombos.size() && bombos[siguiente] <= s)
                ultimo = bombos[siguiente++];
            // Down within 3 ms of the kick, back over the next 150 ms or so.
            const double d = s - ultimo;
            const double g =
                r.bombeo ? 1.0 - 0.9 * std::min(1.0, d / 0.003) * std::exp(-d / 0.09) : 1.0;
            p.mono[k] += static_cast<float>(g * graves[k]);
        }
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
