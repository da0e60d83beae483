/*
 * Checks the last stage of the output, which applies the smoothed master volume and then either a
 * limiter with a 64-frame delay line or a plain clip at 1. Samples are processed in place, while
 * the peak is returned and the gain reduction comes back through the last argument. Volume and
 * delay line persist between calls on one EtapaMaestra.
 */
#include "audio/EtapaMaestra.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

struct Bloque {
    std::vector<float> l, r;
    explicit Bloque(int n, float v) : l(n, v), r(n, v) {}
};

TEST(EtapaMaestra, NivelEstableConElLimitador) {
    struct Caso {
        float entrada;
        float salida;
        float tolerancia;
    };
    // 0.9 of master volume; the first 64 frames are the empty delay line.
    const Caso casos[] = {{0.5f, 0.45f, 1e-6f}, {2.0f, 0.97f, 2e-3f}};
    // With input 2.0 the volume gives 1.8, above the 0.97 ceiling, so the reduction is 1 - 0.97 /
    // 1.8, about 0.46.
    for (const Caso& c : casos) {
        EtapaMaestra etapa;
        Bloque b(512, c.entrada);
        float reduccion = -1;
        const float pico = etapa.procesar(b.l.data(), b.r.data(), 512, 0.9f, true, reduccion);
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(b.l[k], 0.0f) << k;
        for (int k = 64; k < 512; ++k) {
            ASSERT_NEAR(b.l[k], c.salida, c.tolerancia) << c.entrada << " " << k;
            ASSERT_EQ(b.r[k], b.l[k]);
        }
        EXPECT_EQ(pico, b.l[511]);
        if (c.entrada * 0.9f > 0.97f)
            EXPECT_NEAR(reduccion, 1 - 0.97f / 1.8f, 2e-3f);
        else
            EXPECT_EQ(reduccion, 0.0f);
    }
}

TEST(EtapaMaestra, SinLimitadorRecortaYNoReduce) {
    EtapaMaestra etapa;
    Bloque b(16, 1.5f / 0.9f);
    b.r.assign(16, -2.0f);
    float reduccion = -1;
    const float pico = etapa.procesar(b.l.data(), b.r.data(), 16, 0.9f, false, reduccion);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(b.l[k], 1.0f);
        EXPECT_EQ(b.r[k], -1.0f);
    }
    EXPECT_EQ(pico, 1.0f);
    EXPECT_EQ(reduccion, 0.0f);
}

TEST(EtapaMaestra, ReactivarElLimitadorVaciaPrimeroLaLineaDeRetardo) {
    EtapaMaestra etapa;
    float reduccion;
    // Exactly 64 frames fill the delay line, leaving 0.5 x 0.9 = 0.45 waiting in it.
    Bloque a(64, 0.5f);
    etapa.procesar(a.l.data(), a.r.data(), 64, 0.9f, true, reduccion);
    Bloque b(64, 0.1f);
    etapa.procesar(b.l.data(), b.r.data(), 64, 0.9f, false, reduccion);
    EXPECT_FLOAT_EQ(b.l[0], 0.09f);
    // One frame longer than the line, so the last sample is the first of this block to come out,
    // 0.2 x 0.9.
    Bloque c(65, 0.2f);
    etapa.procesar(c.l.data(), c.r.data(), 65, 0.9f, true, reduccion);
    EXPECT_FLOAT_EQ(c.l[0], 0.45f); // what was left in the line while it was off
    EXPECT_FLOAT_EQ(c.l[63], 0.45f);
    EXPECT_FLOAT_EQ(c.l[64], 0.18f);
}

TEST(EtapaMaestra, VolumenSuavizado) {
    EtapaMaestra etapa;
    float reduccion;
    // A new stage starts at volume 0.9, so asking for 0 makes it glide; 662 frames are about 15 ms
    // at 44100 Hz, one time constant, leaving 0.9 / e, about 0.33.
    Bloque b(662, 1.0f);
    etapa.procesar(b.l.data(), b.r.data(), 662, 0.0f, false, reduccion);
    EXPECT_LT(b.l[0], 0.9f);
    EXPECT_NEAR(b.l[661], 0.9f * 0.3679f, 2e-3f); // 63 % of the way after 15 ms
}

} // namespace
} // namespace tarvela
