// The beat grid's phase found on the onsets: generated drum patterns whose true beats are
// known, analysed whole, and beat lists moved off their kicks by parts of a beat.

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
// the nearest true beat: their median and their largest size.
struct Desfases {
    double mediana = 0, mayor = 0;
};
Desfases desfases(const std::vector<double>& beats, const std::vector<double>& verdad) {
    const RejillaBeats r(beats);
    if (!r.valida()) return {INFINITY, INFINITY};
    std::vector<double> d;
    for (double b = std::ceil(r.beat(verdad.front())); b <= std::floor(r.beat(verdad.back()));
         ++b) {
        const double t = r.tiempo(b);
        const auto i = std::lower_bound(verdad.begin(), verdad.end(), t) - verdad.begin();
        double cerca = INFINITY;
        for (auto j = std::max<std::ptrdiff_t>(0, i - 1);
             j <= std::min<std::ptrdiff_t>(i, std::ssize(verdad) - 1); ++j)
            if (std::abs(t - verdad[j]) < std::abs(cerca)) cerca = t - verdad[j];
        d.push_back(std::abs(cerca) * 1000);
    }
    std::sort(d.begin(), d.end());
    return {d[d.size() / 2], d.back()};
}

// Each pattern 25 s long. Before the grid's phase was looked for on the onsets, the house,
// funk and soft kick patterns had their grids half a beat away, on the hi-hats.
TEST(FaseGolpes, RejillasDeRitmosGenerados) {
    const Ritmo ritmos[] = {
        // Four on the floor with open hi-hats on the off-beats, with and without a bass
        // note between the kicks.
        {.nombre = "casa", .bpm = 124, .bombo = "x...", .charlesAbierto = "..x."},
        {.nombre = "casaConBajo",
         .bpm = 124,
         .bombo = "x...",
         .charlesAbierto = "..x.",
         .bajo = "..x."},
        // Sixteenth hi-hats, an open one on each off-beat, the kick on 1 and 3.
        {.nombre = "funk",
         .bpm = 100,
         .bombo = "x.......x.......",
         .caja = "....x.......x...",
         .charles = "x",
         .charlesAbierto = "..x."},
        // A breakbeat whose kicks fall twice off the beat for once on it (read at half
        // tempo: every other line then lies on a true beat).
        {.nombre = "breakbeat",
         .bpm = 136,
         .bombo = "x.x.......x.....",
         .caja = "....x.......x...",
         .charles = "x."},
        // A kick that takes 25 ms to rise, under a held chord.
        {.nombre = "bomboSuave",
         .bpm = 118,
         .bombo = "x...",
         .charles = "..x.",
         .ataqueBombo = 0.025,
         .colchon = true},
        // Snare and hi-hats only.
        {.nombre = "sinBombo", .bpm = 110, .caja = "....x.......x...", .charles = "x."},
    };
    for (const Ritmo& r : ritmos) {
        SCOPED_TRACE(r.nombre);
        const pruebas::PistaRitmo p = pruebas::generarRitmo(r);
        const auto fuente = fuenteDe(r.nombre, p.mono);
        const Analisis a = analizar(*fuente, Rutas::clave(fuente->url()));
        const Desfases d = desfases(a.beats, p.beats);
        EXPECT_LT(d.mediana, 10);
        // No line away from the beats: not half a beat, nor any part of one.
        EXPECT_LT(d.mayor, 15);
    }
}

// Beats taken off the kicks by half, a third and a fifth of a beat go back onto them; beats
// already on the kicks stay within a few milliseconds.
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
        ASSERT_EQ(alineados.size(), beats.size());
        // Half a beat may go either way: each beat lands on the kick before or after it.
        for (std::size_t i = 0; i < beats.size(); ++i) {
            const double k = std::round((alineados[i] - p.beats[0]) / 0.5);
            EXPECT_NEAR(alineados[i], p.beats[0] + 0.5 * k, 0.004) << i;
            EXPECT_LE(std::abs(alineados[i] - beats[i]), 0.2501) << i;
        }
    }
}

// Without a kick the whole band's onsets place the grid; silence, noise or too few beats
// leave the beats as they are.
TEST(FaseGolpes, SinBomboYSinPulso) {
    const pruebas::PistaRitmo platillos =
        pruebas::generarRitmo({.nombre = "platillos", .bpm = 100, .charlesAbierto = "x..."}, 15);
    const SenalMono mono(platillos.mono);
    // The grid's beats 100 ms after the open hi-hats.
    const auto beatDe = [](double t) { return (t - 0.37 - 0.1) / 0.6; };
    const auto f = faseDeGolpes(mono, 44100, beatDe, 0.6);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->delBajo);
    EXPECT_NEAR(f->fase * 600, -100, 3);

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
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
