/*
 * Feeds synthetic onset envelopes, one value per frame, to estimarTempo and fuerzaMedia. The tempo
 * follows from the pulse spacing and the frame rate as 60 · fs / period, and 0 means that none was
 * found. fuerzaMedia reads the same kind of envelope around given beat times.
 */
#include "analysis/tempo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvela;

namespace TARVELA_PRUEBA_ID {

std::vector<float> pulsos(std::size_t tramas, std::size_t periodo, std::size_t primero) {
    std::vector<float> e(tramas, 0.0f);
    for (std::size_t k = primero; k < tramas; k += periodo)
        e[k] = 1.0f;
    return e;
}

// With a pulse every 40 frames, a frame rate of tempo·40/60 puts that tempo exactly on a
// lag of the autocorrelation.
TEST(EstimarTempo, PulsosRegularesDanSuTempoExacto) {
    const double tempos[] = {60.0, 100.0, 108.0, 110.0, 100.05, 150.0};
    for (double t : tempos) {
        SCOPED_TRACE(t);
        const double fs = t * 40.0 / 60.0;
        EXPECT_DOUBLE_EQ(estimarTempo(pulsos(3000, 40, 20), fs), t);
    }
}

TEST(EstimarTempo, NecesitaMasDeOchoSegundos) {
    const double fs = 86.1328125;
    // Eight seconds are 689.0625 frames at this rate, so 689 frames fall short and 690 are enough.
    EXPECT_EQ(estimarTempo(pulsos(689, 43, 5), fs), 0.0);
    const double bpm = estimarTempo(pulsos(690, 43, 5), fs);
    EXPECT_NEAR(bpm, 60.0 * fs / 43.0, 0.3);
    EXPECT_EQ(estimarTempo({}, fs), 0.0);
    EXPECT_EQ(estimarTempo(std::vector<float>(2000, 1.0f), fs), 0.0); // nothing periodic
}

TEST(EstimarTempo, ElResultadoEstaEnLaRejillaDe005) {
    const double fs = 86.1328125;
    for (std::size_t periodo : {29u, 37u, 43u, 53u, 71u}) {
        const double bpm = estimarTempo(pulsos(4000, periodo, 3), fs);
        SCOPED_TRACE(periodo);
        EXPECT_GE(bpm, 55.0);
        EXPECT_LE(bpm, 200.0);
        // Steps of 0.05 BPM are twentieths, and 55 BPM is 1100 of them. A result of 120.2 gives
        // lround(65.2 · 20) = 1304 and 2404 / 20 = 120.2 again; a value off the grid would not
        // come back.
        EXPECT_DOUBLE_EQ(bpm, (1100 + std::lround((bpm - 55.0) * 20.0)) / 20.0);
    }
}

TEST(FuerzaMedia, MaximoLocalPromediadoEnLosBeats) {
    const std::vector<float> e = {0, 0, 5, 0, 0, 0};
    struct Caso {
        std::vector<double> beats;
        float esperado;
    };
    // Each beat takes the highest value within one frame of its rounded position, and the beats
    // are averaged: (5 + 0) / 2 = 2.5 in the first case.
    const Caso casos[] = {
        {{2.0, 4.0}, 2.5f},                               // windows 1…3 and 3…5
        {{}, 0.0f},         {{1.0}, 5.0f}, {{0.0}, 0.0f}, // window 0…1
        {{5.4}, 0.0f}, // rounded frame 5, window clipped at the end
        {{1.5}, 5.0f}, // 1.5 rounds away from zero to frame 2
    };
    for (const Caso& c : casos)
        EXPECT_FLOAT_EQ(fuerzaMedia(e, 1.0, c.beats), c.esperado);
    // The maximum never goes below 0, although the highest value in this window is −1.
    const std::vector<float> negativa = {-1, -2, -3};
    EXPECT_FLOAT_EQ(fuerzaMedia(negativa, 1.0, std::vector<double>{1.0}), 0.0f);
}

} // namespace TARVELA_PRUEBA_ID
