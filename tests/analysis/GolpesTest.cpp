/*
 * Feeds synthetic mono signals to envolventeGolpes and checks the four envelopes it returns, then
 * passes them on to estimarTempo and tempoYBeats to see that a usable tempo and beats come out.
 * The inputs run from constants and silence through regular click trains to generated drum tracks
 * whose true beats are known. The cases share only the sample rate and the click generator, so
 * they can run in any order.
 */
#include "analysis/Golpes.h"
#include "analysis/beats.h"
#include "analysis/tempo.h"
#include "soporte/Bateria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tarvela;

namespace TARVELA_PRUEBA_ID {

constexpr double sr = 44100.0;

// Each click is a 64-sample burst of alternating sign with an exponential decay, about 1.5 ms long
// and so much shorter than the 11.6 ms between envelope frames. The first falls at 0.25 s, which
// leaves silence before it.
std::vector<float> clics(double segundos, double periodo, float amplitud = 0.8f) {
    std::vector<float> x(static_cast<std::size_t>(segundos * sr), 0.0f);
    for (double t = 0.25; t < segundos; t += periodo) {
        // Rounding from the time in seconds, not from the previous index, keeps the rounding error
        // under one sample even when the period isn't a whole number of samples.
        const auto i = static_cast<std::size_t>(std::lround(t * sr));
        for (std::size_t j = 0; j < 64 && i + j < x.size(); ++j)
            x[i + j] = amplitud * (j % 2 ? -1.0f : 1.0f) * std::exp(-0.08f * j);
    }
    return x;
}

TEST(Golpes, GruposDeBandas) {
    const auto e = bordesBandasGolpes();
    EXPECT_DOUBLE_EQ(e[0], 30.00000000000005);
    EXPECT_NEAR(e[65], 11000.0, 1e-6);
    std::vector<double> bajo, bombo, caja;
    for (int b = 0; b < 64; ++b) {
        // Band b spans e[b] to e[b + 2] around its centre e[b + 1], so 64 bands need 66 edges. The
        // groups overlap: the three bombo bands also count as bajo, as do the caja bands between
        // 1500 and 2000 Hz.
        const double c = e[b + 1];
        if (c < 2000) bajo.push_back(c);
        if (c < 150) bombo.push_back(c);
        if (c > 1500 && c < 5000) caja.push_back(c);
    }
    EXPECT_EQ(bajo.size(), 30u);
    ASSERT_EQ(bombo.size(), 3u);
    EXPECT_NEAR(bombo[0], 62, 1);
    EXPECT_NEAR(bombo[1], 95, 1);
    EXPECT_NEAR(bombo[2], 130, 1);
    ASSERT_EQ(caja.size(), 23u);
    EXPECT_NEAR(caja.front(), 1515, 1);
    EXPECT_NEAR(caja.back(), 4963, 1);
}

TEST(Golpes, LongitudSegunLaEntrada) {
    struct Caso {
        std::size_t muestras, tramas;
        double desfase;
    };
    // Frames follow (n / 2 - 2048) / 256 + 1 in whole numbers: 6655 gives 1279 / 256 + 1 = 5, and
    // 6656 gives 1280 / 256 + 1 = 6. By that count 6143 would give 4, but below five frames the
    // envelopes are expected empty and the offset zero.
    const Caso casos[] = {{0, 0, 0.0},        {1, 0, 0.0},       {6143, 0, 0.0},
                          {6144, 5, 0.0785},  {6655, 5, 0.0785}, {6656, 6, 0.0785},
                          {44100, 79, 0.0785}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.muestras);
        const Golpes g = envolventeGolpes(std::vector<float>(c.muestras, 0.1f), sr);
        EXPECT_EQ(g.todo.size(), c.tramas);
        EXPECT_EQ(g.bajo.size(), c.tramas);
        EXPECT_EQ(g.bombo.size(), c.tramas);
        EXPECT_EQ(g.caja.size(), c.tramas);
        // 44100 / 2 / 256, expected even when there are no frames.
        EXPECT_DOUBLE_EQ(g.fs, 86.1328125);
        EXPECT_DOUBLE_EQ(g.desfase, c.desfase);
    }
}

TEST(Golpes, SilencioNoDaGolpesNiTempo) {
    const Golpes g = envolventeGolpes(std::vector<float>(30 * 44100, 0.0f), sr);
    ASSERT_EQ(g.todo.size(), (30 * 44100 / 2 - 2048) / 256 + 1);
    for (const auto* env : {&g.todo, &g.bajo, &g.bombo, &g.caja})
        EXPECT_TRUE(std::all_of(env->begin(), env->end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(estimarTempo(g.todo, g.fs), 0.0);
    const TempoYBeats r = tempoYBeats(g);
    EXPECT_EQ(r.bpm, 0.0);
    EXPECT_TRUE(r.beats.empty());
}

TEST(Golpes, LaPrimeraTramaEsCeroAunqueEmpieceConUnGolpe) {
    std::vector<float> x = clics(2.0, 0.5);
    // These 400 samples end well before the first click at sample 11025, so the signal opens with
    // a loud tone that has no earlier frame to rise from.
    for (std::size_t j = 0; j < 400; ++j)
        x[j] = 0.9f * std::sin(0.3f * j);
    const Golpes g = envolventeGolpes(x, sr);
    ASSERT_FALSE(g.todo.empty());
    EXPECT_EQ(g.todo[0], 0.0f);
    EXPECT_EQ(g.bajo[0], 0.0f);
    EXPECT_EQ(g.bombo[0], 0.0f);
    EXPECT_EQ(g.caja[0], 0.0f);
    // Rules out envelopes that are zero throughout, which would pass the four checks above.
    EXPECT_GT(*std::max_element(g.todo.begin(), g.todo.end()), 1.0f);
}

// Only differences of decibel levels count, so the level of the input (and with it the
// scale of window and FFT) does not change the envelopes.
TEST(Golpes, ElNivelDeLaEntradaNoCambiaLasEnvolventes) {
    const std::vector<float> x = clics(4.0, 0.5, 0.8f);
    std::vector<float> bajito(x);
    // A factor of 0.01 lowers every level by 40 dB, a constant that cancels in a difference
    // between frames.
    for (float& v : bajito)
        v *= 0.01f;
    const Golpes a = envolventeGolpes(x, sr), b = envolventeGolpes(bajito, sr);
    ASSERT_EQ(a.todo.size(), b.todo.size());
    for (std::size_t k = 0; k < a.todo.size(); ++k) {
        EXPECT_NEAR(a.todo[k], b.todo[k], 0.05f) << k;
        EXPECT_NEAR(a.caja[k], b.caja[k], 0.05f) << k;
    }
}

TEST(Golpes, TrenDeClicsDaSusGolpesYSuTempo) {
    const Golpes g = envolventeGolpes(clics(30.0, 0.5), sr);
    // Each click rises once: the envelope peaks repeat every 0.5 s (43.07 frames).
    std::vector<std::size_t> picos;
    const float mayor = *std::max_element(g.todo.begin(), g.todo.end());
    // The >= on the left and > on the right count a flat top once, at its last frame.
    for (std::size_t k = 1; k + 1 < g.todo.size(); ++k)
        if (g.todo[k] > 0.5f * mayor && g.todo[k] >= g.todo[k - 1] && g.todo[k] > g.todo[k + 1])
            picos.push_back(k);
    // The train holds 60 clicks, so a few may be missed at the ends; one lost in the middle would
    // leave a gap of about 86 frames and fail the spacing check.
    ASSERT_GE(picos.size(), 55u);
    for (std::size_t i = 1; i < picos.size(); ++i)
        EXPECT_NEAR(static_cast<double>(picos[i] - picos[i - 1]), 43.07, 1.0) << i;

    const double bpm = estimarTempo(g.todo, g.fs);
    EXPECT_NEAR(bpm, 120.0, 1.0);
    // The tempo must be a multiple of 0.05 BPM.
    EXPECT_DOUBLE_EQ(bpm, std::round(bpm * 20.0) / 20.0);
}

// Generated drum tracks: the tempo within 1 % (or its exact half, which the tempo prior and
// the double test leave standing above 150 BPM) and every beat on a true beat.
TEST(Golpes, PatronesDeBateriaATempoConocido) {
    struct Caso {
        double bpm, swing, esperado;
    };
    const Caso casos[] = {{96.0, 0.5, 96.0}, {128.0, 2.0 / 3.0, 128.0}, {174.0, 0.5, 87.0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bpm);
        pruebas::OpcionesBateria o;
        o.bpm = c.bpm;
        o.swing = c.swing;
        o.segundos = 30.0;
        const pruebas::PistaBateria pista = pruebas::generarBateria(o);
        const TempoYBeats r = tempoYBeats(envolventeGolpes(pista.mono, sr));
        EXPECT_NEAR(r.bpm / c.esperado, 1.0, 0.01);
        ASSERT_GE(r.beats.size(), 20u);
        for (double b : r.beats) {
            // Past the music the tracker may carry the beat on into the silence.
            if (b > pista.beats.back() + 0.1) continue;
            // The nearest true beat is either the first one not before b or the one preceding it.
            // At half tempo this still holds for each tracked beat, since the check doesn't ask
            // that every true beat be found.
            const auto it = std::lower_bound(pista.beats.begin(), pista.beats.end(), b);
            double d = 1.0;
            if (it != pista.beats.end()) d = *it - b;
            if (it != pista.beats.begin()) d = std::min(std::abs(d), b - *(it - 1));
            EXPECT_LT(std::abs(d), 0.015) << b;
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
