/*
 * Exercises the conversion between seconds and beat numbers that RejillaBeats builds from a list
 * of beat times. Beat 0 is the first of the list, and times or numbers outside it are
 * extrapolated. A long, even list gives a single line, time = a + p · beat; other valid lists give
 * one smoothed time per beat in suaves(). The two generators supply even and drifting beats, and
 * the expected values follow from their start and period.
 */
#include "analysis/RejillaBeats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvela;

namespace TARVELA_PRUEBA_ID {

std::vector<double> regulares(std::size_t n, double inicio, double periodo) {
    std::vector<double> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = inicio + periodo * static_cast<double>(i);
    return b;
}

// Beats whose period grows steadily from p0 by 'deriva' per beat.
std::vector<double> acelerando(std::size_t n, double p0, double deriva) {
    std::vector<double> b(n);
    // The drift acts from the second interval on: the beats are 0.3, 0.3 + p0, 0.3 + 2 · p0 +
    // deriva and so on.
    double t = 0.3, p = p0;
    for (std::size_t i = 0; i < n; ++i, t += p, p += deriva)
        b[i] = t;
    return b;
}

TEST(RejillaBeats, MenosDeOchoBeatsNoEsValida) {
    const RejillaBeats r(regulares(7, 1.0, 0.5));
    EXPECT_FALSE(r.valida());
    EXPECT_FALSE(r.tempoFijo());
    EXPECT_EQ(r.bpmGlobal(), 0.0);
    // Both conversions give 0 here whatever the input. As 0 is also the number of the first beat
    // in a valid grid, the result alone does not tell the two apart; valida() does.
    for (double x : {-3.0, 0.0, 1.7, 100.0}) {
        EXPECT_EQ(r.beat(x), 0.0);
        EXPECT_EQ(r.tiempo(x), 0.0);
    }
    EXPECT_TRUE(RejillaBeats(regulares(8, 1.0, 0.5)).valida());
}

TEST(RejillaBeats, TempoFijo) {
    const RejillaBeats r(regulares(40, 1.0, 0.5));
    ASSERT_TRUE(r.tempoFijo());
    EXPECT_TRUE(r.suaves().empty());
    EXPECT_NEAR(r.globalFijo()->a, 1.0, 1e-12);
    EXPECT_NEAR(r.globalFijo()->p, 0.5, 1e-12);
    EXPECT_NEAR(r.bpmGlobal(), 120.0, 1e-9);
    // With a = 1 and p = 0.5, (3.25 − 1) / 0.5 = 4.5. The last line goes past the final beat, at
    // 20.5 s: 1 + 50.25 · 0.5 = 26.125.
    EXPECT_NEAR(r.beat(3.25), 4.5, 1e-9);
    EXPECT_NEAR(r.tiempo(-1.0), 0.5, 1e-9);
    EXPECT_NEAR(r.beat(0.0), -2.0, 1e-9);
    EXPECT_NEAR(r.tiempo(50.25), 26.125, 1e-9);
}

TEST(RejillaBeats, TreintaYDosBeatsRegularesDanRejillaVariable) {
    // Perfectly even beats, yet too few for a fixed tempo: regularity alone is not enough.
    const std::vector<double> b = regulares(32, 1.0, 0.5);
    const RejillaBeats r(b);
    EXPECT_TRUE(r.valida());
    EXPECT_FALSE(r.tempoFijo());
    ASSERT_EQ(r.suaves().size(), 32u);
    for (std::size_t i = 0; i < b.size(); ++i)
        EXPECT_NEAR(r.suaves()[i], b[i], 1e-9) << i;
    EXPECT_NEAR(r.beat(1.0), 0.0, 1e-9);
    EXPECT_NEAR(r.beat(0.0), -2.0, 1e-9);   // before the first beat: negative
    EXPECT_NEAR(r.beat(17.0), 32.0, 1e-9);  // after the last one: beyond m − 1
    EXPECT_NEAR(r.tiempo(-2.0), 0.0, 1e-9); // extrapolated by the first interval
}

TEST(RejillaBeats, UnBeatDesplazadoVuelveASuSitio) {
    std::vector<double> b = regulares(20, 0.0, 0.5);
    b[9] += 0.05;
    // The late beat is left out of the fit: 19 of 20 remain, so buenos is 0.95, and a, p and the
    // residual are those of the undisturbed beats.
    const auto global = RejillaBeats::rectaRobusta(b, 0, 19);
    EXPECT_NEAR(global.p, 0.5, 1e-12);
    EXPECT_NEAR(global.a, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(global.buenos, 0.95);
    EXPECT_NEAR(global.rms, 0.0, 1e-12);

    const RejillaBeats r(b);
    ASSERT_FALSE(r.tempoFijo());
    EXPECT_NEAR(r.suaves()[9], 4.5, 1e-9);
    // At beats 3 and 15, six away from the displaced one, a small shift is required and not just
    // allowed, which pins how far the smoothing window reaches. The other beats may move by less
    // than 10 ms.
    for (std::size_t i = 0; i < 20; ++i) {
        const double movido = std::abs(r.suaves()[i] - 0.5 * static_cast<double>(i));
        if (i == 3 || i == 15)
            EXPECT_GT(movido, 0.0005) << i; // the displaced beat at the window's edge
        else if (i == 9)
            continue;
        else
            EXPECT_LT(movido, 0.01) << i;
    }
}

// Over an even count the median residual is the upper middle one: with the lower one the
// first beat of this list would fall out as an outlier.
TEST(RejillaBeats, MedianaParEsLaMayorDeLasDosCentrales) {
    const std::vector<double> b = {-0.03, 0.5, 0.99, 1.5, 2.03, 2.504, 3.0, 3.51};
    const auto r = RejillaBeats::rectaRobusta(b, 0, 7);
    // With no beat dropped, a and p are the plain least-squares line through all eight, which
    // passes through the means: −0.01417 + 3.5 · 0.50419 = 1.7505.
    EXPECT_DOUBLE_EQ(r.buenos, 1.0);
    EXPECT_NEAR(r.a, -0.0141666667, 1e-9);
    EXPECT_NEAR(r.p, 0.5041904762, 1e-9);
}

TEST(RejillaBeats, TempoVariableIdaYVuelta) {
    // The intervals shrink from 0.6 s to 0.482 s, about 100 to 124 BPM.
    const std::vector<double> b = acelerando(120, 0.6, -0.001);
    const RejillaBeats r(b);
    ASSERT_TRUE(r.valida());
    EXPECT_FALSE(r.tempoFijo());
    // Both loops start before the first beat and end past the last, number 119, so the
    // extrapolations must be inverses of each other too.
    for (double beat = -3.0; beat < 125.0; beat += 0.37)
        EXPECT_NEAR(r.beat(r.tiempo(beat)), beat, 1e-9) << beat;
    for (double t = 0.0; t < b.back() + 2.0; t += 0.29)
        EXPECT_NEAR(r.tiempo(r.beat(t)), t, 1e-9) << t;
    // Smooth tempo change: the smoothed beats stay on the beats.
    for (std::size_t i = 0; i < b.size(); ++i)
        EXPECT_NEAR(r.suaves()[i], b[i], 1e-6) << i;
}

TEST(RejillaBeats, TempoFijoIdaYVuelta) {
    const RejillaBeats r(regulares(200, 0.234, 60.0 / 128.0));
    ASSERT_TRUE(r.tempoFijo());
    EXPECT_NEAR(r.bpmGlobal(), 128.0, 1e-9);
    for (double beat = -3.0; beat < 205.0; beat += 0.37)
        EXPECT_NEAR(r.beat(r.tiempo(beat)), beat, 1e-9) << beat;
}

// Two thirds of the windows drift by 1 %: too many for a fixed grid.
TEST(RejillaBeats, DerivaEnVentanasImpideElTempoFijo) {
    // The control: same generator and length without drift, so only the drift can make the second
    // grid variable. There the intervals grow from 0.5 s to 0.5196 s.
    const RejillaBeats fija(acelerando(100, 0.5, 0.0));
    EXPECT_TRUE(fija.tempoFijo());
    const RejillaBeats variable(acelerando(100, 0.5, 0.0002));
    EXPECT_FALSE(variable.tempoFijo());
    EXPECT_EQ(variable.suaves().size(), 100u);
}

TEST(RejillaBeats, ConOctava) {
    struct Caso {
        std::vector<double> beats;
        int k;
        std::vector<double> esperado;
    };
    // A positive k splits each interval into 2^k equal parts, so n beats become (n − 1) · 2^k + 1:
    // two beats with k = 2 give five. A negative k keeps one beat in 2^|k|, counted from the
    // first. A single beat has no interval to split and stays as it is.
    const Caso casos[] = {
        {{0, 1, 2}, 0, {0, 1, 2}},
        {{0, 1, 2}, 1, {0, 0.5, 1, 1.5, 2}},
        {{0, 1}, 2, {0, 0.25, 0.5, 0.75, 1}},
        {{3}, 1, {3}},
        {{}, 2, {}},
        {{0, 1, 2, 3, 4}, -1, {0, 2, 4}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, -2, {0, 4, 8}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, -2, {0, 4}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RejillaBeats::conOctava(c.beats, c.k), c.esperado);
}

} // namespace TARVELA_PRUEBA_ID
