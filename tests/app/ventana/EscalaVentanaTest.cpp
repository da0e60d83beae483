/*
 * Checks the factor by which the window's scalable rows shrink to fit a height, and the dead band
 * that keeps it steady. Both tests start from the zones of vinilo(). The first compares
 * factorEscala with hand-worked quotients: height less the fixed parts, over the scalable sizes,
 * held within 0.55 and 1. The second feeds such a factor back to ajustarEscala as the current one.
 */
#include "app/ventana/escalaVentana.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

ZonasEscala vinilo() {
    ZonasEscala z;
    // In this layout altoVideo has no effect on the factor: only 370 + 96 = 466 scales.
    z.disposicion = Disposicion::vinilo;
    z.altoPlatos = 370;
    z.altoSampler = 96;
    z.altoVideo = 350;
    return z;
}

TEST(EscalaVentana, ElFactorAjustaElContenidoAlAlto) {
    // Each case changes a fresh copy, so none inherits another's flags or sizes.
    const auto con = [](auto cambiar) {
        ZonasEscala z = vinilo();
        cambiar(z);
        return z;
    };
    const struct {
        const char* caso;
        ZonasEscala zonas;
        double alto, k;
    } casos[] = {
        // Fixed 304 + 150; scalable 370 + 96.
        {"vinilo 760", vinilo(), 760, (760.0 - 454) / 466},
        {"vinilo 600: the lower clamp", vinilo(), 600, 0.55},
        {"vinilo 1000: never above 1", vinilo(), 1000, 1},
        {"effects bar off", con([](ZonasEscala& z) { z.verFX = false; }), 760, (760.0 - 380) / 466},
        {"sampler and mic hidden", con([](ZonasEscala& z) { z.verSampler = z.verMic = false; }),
         760, (760.0 - 454) / 370},
        {"the microphone alone counts the row", con([](ZonasEscala& z) { z.verSampler = false; }),
         760, (760.0 - 454) / 466},
        // "Video" shows no effects bar yet counts 304, and the video page with the 200 below.
        {"video", con([](ZonasEscala& z) { z.disposicion = Disposicion::video; }), 900,
         (900.0 - 304) / (350 + 200 + 96)},
        {"automix counts no sampler row",
         con([](ZonasEscala& z) { z.disposicion = Disposicion::automix; }), 760,
         (760.0 - 454) / 370},
        {"4 platos adds 176", con([](ZonasEscala& z) { z.disposicion = Disposicion::cuatro; }), 900,
         (900.0 - 480) / 466},
        {"nothing scalable: the height left, clamped",
         con([](ZonasEscala& z) { z.altoPlatos = z.altoSampler = 0; }), 454.7, 0.7},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(factorEscala(c.alto, c.zonas), c.k, 1e-12) << c.caso;
    // A literal beside the formulas: 306 / 466 = 0.65665.
    EXPECT_NEAR(factorEscala(760, vinilo()), 0.657, 0.0005);
}

TEST(EscalaVentana, UnCambioPequenoDejaElFactor) {
    const ZonasEscala z = vinilo();
    const double k = factorEscala(760, z);
    // 466 × 0.005 = 2.33 px of height moves the factor by 0.005.
    EXPECT_EQ(ajustarEscala(762, k, z), k);
    // 2.3 px less is a change of 0.0049, just inside the band; the 3 px below make 0.0064 and
    // recompute.
    EXPECT_EQ(ajustarEscala(757.7, k, z), k);
    EXPECT_EQ(ajustarEscala(763, k, z), factorEscala(763, z));
    EXPECT_EQ(ajustarEscala(1000, k, z), 1);
    // The band holds at the upper clamp too: 1 is only 0.002 away, so the factor stays short of
    // it.
    EXPECT_EQ(ajustarEscala(1000, 0.998, z), 0.998);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
