// The beat grid placed on the kicks: generated tracks whose true beats are known, analysed
// whole, and beat lists moved off their kicks or broken by a change of phase.

#include "analysis/faseGolpes.h"
#include "analysis/Analisis.h"
#include "analysis/RejillaBeats.h"
#include "analysis/SenalMono.h"
#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "soporte/FuentePrueba.h"
#include "soporte/Ritmos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Ritmo;

std::shared_ptr<const FuentePCM> fuenteDe(const char* nombre, const std::vector<float>& mono) {
    return pruebas::fuentePrueba(nombre, static_cast<int64_t>(mono.size()), [&](int64_t k) {
        const float v = std::clamp(mono[static_cast<std::size_t>(k)], -1.0f, 1.0f);
        const auto s = static_cast<int16_t>(std::lround(v * 32767));
        return std::pair{s, s};
    });
}

// Milliseconds from each line of the grid of `beats`, within the span of the true beats, to
// the nearest true beat (positive: after it): their median and the largest size.
struct Desfases {
    double mediana = 0, mayor = 0;
};
Desfases desfases(const std::vector<double>& beats, const std::vector<double>& verdad) {
    const RejillaBeats r(beats);
    if (!r.valida()) return {INFINITY, INFINITY};
    std::vector<double> d;
    double mayor = 0;
    for (double b = std::ceil(r.beat(verdad.front())); b <= std::floor(r.beat(verdad.back()));
         ++b) {
        const double t = r.tiempo(b);
        const auto i = std::lower_bound(verdad.begin(), verdad.end(), t) - verdad.begin();
        double cerca = INFINITY;
        for (auto j = std::max<std::ptrdiff_t>(0, i - 1);
             j <= std::min<std::ptrdiff_t>(i, std::ssize(verdad) - 1); ++j)
            if (std::abs(t - verdad[j]) < std::abs(cerca)) cerca = t - verdad[j];
        d.push_back(cerca * 1000);
        mayor = std::max(mayor, std::abs(cerca) * 1000);
    }
    std::sort(d.begin(), d.end());
    return {d[d.size() / 2], mayor};
}

// Each track 25 s long, the intro's 30 s. Before the grid's phase was looked for on the
// kicks, the first five had their grids half a beat away, on the hi-hats; then the house
// track with its saw bass went half a beat away onto the bass, the funk track onto the bass
// and chords of its off-beats, the shuffle a third of a beat onto its ghost kicks, the intro
// half a beat onto its off-beat hi-hats and the part with kicks 16 ms early, the sidechained
// bass half a beat onto the hi-hats, and the piano 11 ms late.
TEST(FaseGolpes, RejillasSobreLosBombos) {
    struct Caso {
        Ritmo ritmo;
        double segundos = 25;
    };
    const Caso casos[] = {
        // Four on the floor with open hi-hats on the off-beats, with and without a bass blip
        // between the kicks.
        {{.nombre = "casa", .bpm = 124, .bombo = "x...", .charlesAbierto = "..x."}},
        {{.nombre = "casaConBajo",
          .bpm = 124,
          .bombo = "x...",
          .charlesAbierto = "..x.",
          .bajo = "..x."}},
        // Sixteenth hi-hats, an open one on each off-beat, the kick on 1 and 3.
        {{.nombre = "funk",
          .bpm = 100,
          .bombo = "x.......x.......",
          .caja = "....x.......x...",
          .charles = "x",
          .charlesAbierto = "..x."}},
        // A breakbeat whose kicks fall twice off the beat for once on it (read at half
        // tempo: every other line then lies on a true beat).
        {{.nombre = "breakbeat",
          .bpm = 136,
          .bombo = "x.x.......x.....",
          .caja = "....x.......x...",
          .charles = "x."}},
        // A kick that takes 25 ms to rise, under a held chord.
        {{.nombre = "bomboSuave",
          .bpm = 118,
          .bombo = "x...",
          .charles = "..x.",
          .ataqueBombo = 0.025,
          .colchon = true}},
        // Snare and hi-hats only.
        {{.nombre = "sinBombo", .bpm = 110, .caja = "....x.......x...", .charles = "x."}},
        // House: a saw bass of 0.45 beat on every off-beat at the kick's level, chord stabs.
        {{.nombre = "casaConSierra",
          .bpm = 124,
          .bombo = "x...",
          .charles = "x.x.",
          .charlesAbierto = "..x.",
          .bomboReal = true,
          .sierra = "..x.",
          .acordes = "...x..x........."}},
        // Funk: sixteenth hi-hats, kick on 1 and 3, a loud bass and chords on every off-beat.
        {{.nombre = "funkConBanda",
          .bpm = 100,
          .bombo = "x.......x.......",
          .caja = "....x.......x...",
          .charles = "x",
          .bomboReal = true,
          .sierra = "..x...x...x...x.",
          .largoSierra = 0.5,
          .nivelSierra = 1.2,
          .acordes = "..x...x...x...x."}},
        // A shuffle with a booming kick and its ghost at half level on the "a" of 2 and 4.
        {{.nombre = "shuffleFantasma",
          .bpm = 96,
          .pasosPorBeat = 3,
          .bombo = "x.....x.....",
          .caja = "...x.....x..",
          .charles = "x.xx.xx.xx.x",
          .bomboReal = true,
          .caidaBombo = 0.3,
          .fantasma = ".....x.....x"}},
        // 32 beats of pad and hi-hats (open ones on the off-beats), then kick, snare and a
        // bass on the beat: the tracker follows the off-beats first, then the kicks.
        {{.nombre = "introSinBombo",
          .bpm = 124,
          .bombo = "x...",
          .caja = "....x.......x...",
          .charles = "x.x.",
          .charlesAbierto = "..x.",
          .colchon = true,
          .bomboReal = true,
          .sierra = "x...",
          .nivelSierra = 0.7,
          .introSinBombo = 32,
          .nivelPlatillos = 0.3},
         29.5},
        // A held saw bass louder than the kick, ducked by every kick.
        {{.nombre = "bombeo",
          .bpm = 126,
          .bombo = "x...",
          .charles = "x.x.",
          .charlesAbierto = "..x.",
          .bomboReal = true,
          .sierra = "x...............",
          .largoSierra = 4,
          .nivelSierra = 1.2,
          .bombeo = true,
          .acordes = "..x...x...x...x."}},
        // No drums: piano chords on the beats over a pad.
        {{.nombre = "piano", .bpm = 90, .colchon = true, .piano = "x..."}},
    };
    std::vector<std::pair<const char*, double>> medianas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ritmo.nombre);
        const pruebas::PistaRitmo p = pruebas::generarRitmo(c.ritmo, c.segundos);
        const auto fuente = fuenteDe(c.ritmo.nombre, p.mono);
        const Analisis a = analizar(*fuente, Rutas::clave(fuente->url()));
        const Desfases d = desfases(a.beats, p.beats);
        // Every line on a beat: none half a beat away, nor any part of one.
        EXPECT_LT(d.mayor, 10);
        medianas.emplace_back(c.ritmo.nombre, d.mediana);
    }
    // A track synced to the drumless one lands on its beats within 5 ms: the line is at the
    // attack's audible start with drums and without.
    for (const auto& [nombre, ms] : medianas)
        EXPECT_NEAR(ms, medianas.back().second, 5) << nombre;
}

// Beats taken off the kicks by half, a third and a fifth of a beat go back onto them, each
// by at most half a beat; beats already on the kicks stay within a few milliseconds.
TEST(FaseGolpes, CualquierFaseDelBeatSeAlcanza) {
    const pruebas::PistaRitmo p = pruebas::generarRitmo({.nombre = "fases",
                                                         .bpm = 120,
                                                         .bombo = "x...",
                                                         .caja = "....x.......x...",
                                                         .charles = "x"},
                                                        20);
    const SenalMono mono(p.mono);
    for (const double fuera : {0.0, 0.5, -0.5, 1.0 / 3, -0.2}) {
        SCOPED_TRACE(fuera);
        std::vector<double> beats = p.beats;
        for (double& b : beats)
            b += fuera * 0.5;
        const std::vector<double> alineados = alinearConGolpes(beats, mono, 44100);
        ASSERT_GE(alineados.size(), beats.size() - 1);
        for (const double t : alineados) {
            const double k = std::round((t - p.beats[0]) / 0.5);
            EXPECT_NEAR(t, p.beats[0] + 0.5 * k, 0.004) << t;
        }
        EXPECT_LE(std::abs(alineados.front() - beats.front()), 0.2501);
    }
}

// The tracker's beats jump by a third of a beat after 24 beats, and the track's kicks by a
// third of a beat after 40 (an edit): each stretch goes onto its own kicks, and the list
// stays continuous where they meet, no beat doubled or dropped.
TEST(FaseGolpes, CadaTramoSobreSusBombos) {
    const Ritmo ritmo{.nombre = "tramos",
                      .bpm = 120,
                      .bombo = "x...",
                      .charlesAbierto = "..x.",
                      .bomboReal = true};
    const pruebas::PistaRitmo a = pruebas::generarRitmo(ritmo, 20.5, 0.37);
    const pruebas::PistaRitmo b = pruebas::generarRitmo(ritmo, 15, 0.2);
    std::vector<float> mono(a.mono.begin(), a.mono.begin() + 20 * 44100);
    mono.insert(mono.end(), b.mono.begin(), b.mono.end());
    std::vector<double> verdad, beats;
    for (const double t : a.beats)
        if (t < 20 - 0.05) verdad.push_back(t);
    for (const double t : b.beats)
        verdad.push_back(20 + t);
    for (std::size_t i = 0; i < verdad.size(); ++i)
        beats.push_back(verdad[i] + (i < 24 ? 0.5 / 3 : 0.0) + 0.003 * ((i * 7) % 3));

    const std::vector<double> alineados = alinearConGolpes(beats, SenalMono(mono), 44100);
    for (std::size_t i = 1; i < alineados.size(); ++i) {
        const double intervalo = alineados[i] - alineados[i - 1];
        EXPECT_GE(intervalo, 0.25) << i;
        EXPECT_LE(intervalo, 0.75) << i;
    }
    // Outside the window of eight beats around the edit, every beat on a kick.
    for (const double t : alineados) {
        if (std::abs(t - 20) < 4) continue;
        const double cerca =
            *std::min_element(verdad.begin(), verdad.end(), [&](double x, double y) {
                return std::abs(x - t) < std::abs(y - t);
            });
        EXPECT_NEAR(t, cerca, 0.004) << t;
    }
}

// Without attacks, or with too few beats, the beats stay as they are; a signal of open
// hi-hats only is read on them.
TEST(FaseGolpes, SinAtaquesNadaCambia) {
    const pruebas::PistaRitmo platillos =
        pruebas::generarRitmo({.nombre = "platillos", .bpm = 100, .charlesAbierto = "x..."}, 15);
    const SenalMono mono(platillos.mono);
    // The grid's beats 100 ms after the open hi-hats.
    const auto beatDe = [](double t) { return (t - 0.37 - 0.1) / 0.6; };
    const auto f = faseDeGolpes(mono, 44100, beatDe, 0.6);
    ASSERT_TRUE(f);
    EXPECT_NEAR(*f * 600, -100, 3);

    const std::vector<float> silencio(44100 * 15);
    EXPECT_FALSE(faseDeGolpes(SenalMono(silencio), 44100, beatDe, 0.6));
    EXPECT_FALSE(faseDeGolpes(mono, 44100, beatDe, 0));
    EXPECT_FALSE(faseDeGolpes(mono, 44100, beatDe, NAN));
    std::vector<double> beats(platillos.beats.begin(), platillos.beats.begin() + 7);
    for (double& b : beats)
        b += 0.1;
    EXPECT_EQ(alinearConGolpes(beats, mono, 44100), beats);
    const std::vector<double> regulares = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(alinearConGolpes(regulares, SenalMono(silencio), 44100), regulares);
    // Beats far outside the signal, or not numbers, are nobody's to move.
    std::vector<double> malos = platillos.beats;
    malos.back() = 3e16;
    EXPECT_EQ(alinearConGolpes(malos, mono, 44100), malos);
    malos.back() = NAN;
    const auto r = alinearConGolpes(malos, mono, 44100);
    ASSERT_EQ(r.size(), malos.size());
    EXPECT_TRUE(std::isnan(r.back()));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
