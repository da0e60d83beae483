/*
 * Mixes a pad into buffers and follows its position through the life of a sound. At -1 the pad is
 * free and 0 starts it; each sumar call then adds sample x pad gain x volume to what the buffers
 * already hold and moves the position on. Installing has to come before starting, because it
 * leaves the pad at -1.
 */
#include "audio/PadRT.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

std::vector<float> sonido(int frames) {
    std::vector<float> v(2 * frames);
    for (int i = 0; i < frames; ++i) {
        v[2 * i] = 0.001f * static_cast<float>(i + 1);
        v[2 * i + 1] = -0.001f * static_cast<float>(i + 1);
    }
    return v;
}

TEST(PadRT, SuenaHastaSuFinYQuedaLibre) {
    PadRT pad;
    pad.instalar(sonido(100), 1.0f, false);
    EXPECT_EQ(pad.posicion, -1);
    pad.posicion = 0;
    std::vector<float> l(512, 0.25f), r(512, 0.25f);
    pad.sumar(l.data(), r.data(), 512, 0.8f);
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(l[k], 0.25f + 0.001f * static_cast<float>(k + 1) * 1.0f * 0.8f) << k;
        EXPECT_EQ(r[k], 0.25f + -0.001f * static_cast<float>(k + 1) * 1.0f * 0.8f) << k;
    }
    for (int k = 100; k < 512; ++k)
        ASSERT_EQ(l[k], 0.25f) << k;
    EXPECT_EQ(pad.posicion, -1);
}

TEST(PadRT, FinJustoAlFinalDelBloqueYReinicio) {
    PadRT pad;
    pad.instalar(sonido(64), 0.5f, true);
    pad.posicion = 0;
    std::vector<float> l(64), r(64);
    pad.sumar(l.data(), r.data(), 64, 1.0f);
    // The block took exactly the 64 frames, so the end is noticed only by the next call, which
    // adds nothing and frees the pad.
    EXPECT_EQ(pad.posicion, 64); // still counts as playing until the next block
    std::fill(l.begin(), l.end(), 0.0f);
    pad.sumar(l.data(), r.data(), 64, 1.0f);
    EXPECT_EQ(pad.posicion, -1);
    EXPECT_EQ(l[0], 0.0f);

    // Restarting, also while playing, starts again from the first frame.
    pad.posicion = 0;
    pad.sumar(l.data(), r.data(), 10, 1.0f);
    pad.posicion = 0;
    std::fill(l.begin(), l.end(), 0.0f);
    pad.sumar(l.data(), r.data(), 1, 1.0f);
    EXPECT_EQ(l[0], 0.001f * 0.5f);
}

TEST(PadRT, EntradaSueltaIgnoradaYPadVacio) {
    PadRT pad;
    // Three entries make 3 / 2 = 1 whole frame, so the 0.9 is never heard.
    std::vector<float> v = {0.5f, 0.5f, 0.9f}; // one frame and a stray entry
    pad.instalar(std::move(v), 1.0f, false);
    pad.posicion = 0;
    float l[4] = {}, r[4] = {};
    pad.sumar(l, r, 4, 1.0f);
    EXPECT_EQ(l[0], 0.5f);
    EXPECT_EQ(l[1], 0.0f);
    EXPECT_EQ(pad.posicion, -1);

    PadRT vacio;
    // A pad without sound that is started adds nothing and frees itself in the same call.
    vacio.posicion = 0;
    vacio.sumar(l, r, 4, 1.0f);
    EXPECT_EQ(vacio.posicion, -1);
}

} // namespace
} // namespace tarvela
