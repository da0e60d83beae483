/*
 * Checks the microphone echo: the conversion of seconds to a delay in frames, the decay of the
 * repeats, and the passage through the end of the circular memory. Each mezclar call continues
 * from the state the previous one left in the same EcoMic, so the order and lengths of the blocks
 * matter.
 */
#include "audio/EcoMic.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(EcoMic, Retardo) {
    struct Caso {
        double segundos;
        int frames;
    };
    // Results stay between 1 and 88199 frames; NaN gives 1.
    const Caso casos[] = {
        {0.35, 15434}, // 44100 * 0.35 lies just below 15435 in double arithmetic
        {0.0, 1},         {-1.0, 1},    {1.0 / 44100, 1},
        {2.0 / 44100, 2}, {5.0, 88199}, {std::numeric_limits<double>::quiet_NaN(), 1},
        {1e300, 88199},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EcoMic::retardo(44100, c.segundos), c.frames) << c.segundos;
}

TEST(EcoMic, ImpulsoYSusRepeticiones) {
    EcoMic eco;
    const int d = 100, n = 350;
    std::vector<float> tL(n), tR(n), mL(n), mR(n);
    tL[0] = 1.0f;
    tR[0] = -1.0f;
    eco.mezclar(tL.data(), tR.data(), mL.data(), mR.data(), n, 1.0f, 0.5f, d);
    // Each repeat is the previous one times 0.55 x 0.5.
    for (int k = 0; k < n; ++k) {
        // The first repeat carries only the 0.5 echo level; the 0.55 enters from the second on,
        // 0.5 x 0.275 = 0.1375.
        const float esperado = k == 0       ? 1.0f
                               : k == d     ? 0.5f
                               : k == 2 * d ? 0.1375f
                               : k == 3 * d ? 0.0378125f
                                            : 0.0f;
        ASSERT_FLOAT_EQ(mL[k], esperado) << k;
        ASSERT_FLOAT_EQ(mR[k], -esperado) << k;
    }
}

TEST(EcoMic, GrabaAunqueElEcoEsteEnCeroYCruzaElFinDeLaMemoria) {
    EcoMic eco;
    const int n = 8192;
    std::vector<float> tL(n), tR(n), mL(n), mR(n);
    const int d = EcoMic::ecoTam - 1;
    // The impulse goes in with the echo off and comes back once it is turned up.
    tL[0] = 1.0f;
    eco.mezclar(tL.data(), tR.data(), mL.data(), mR.data(), 1, 0.5f, 0.0f, d);
    EXPECT_EQ(mL[0], 0.5f);
    tL[0] = 0.0f;
    int escritos = 1;
    while (escritos + n <= d) {
        eco.mezclar(tL.data(), tR.data(), mL.data(), mR.data(), n, 1.0f, 0.0f, d);
        escritos += n;
    }
    // The loop ends with fewer than n frames to go, so resto + 1 still fits the vectors and the
    // impulse returns on the last frame.
    const int resto = d - escritos;
    std::fill(mL.begin(), mL.end(), 0.0f);
    eco.mezclar(tL.data(), tR.data(), mL.data(), mR.data(), resto + 1, 1.0f, 0.8f, d);
    // The impulse was recorded after its gain of 0.5, so the gain of 1.0 in this call does not
    // change it.
    EXPECT_FLOAT_EQ(mL[resto], 0.5f * 0.8f);
    for (int k = 0; k < resto; ++k)
        ASSERT_EQ(mL[k], 0.0f) << k;
}

} // namespace
} // namespace tarvela
