#include "selftest/BombosGrabados.h"

#include "soporte/Ritmos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// The deck's output frame 9000 ended at track frame 50000 when the ring had received 5000
// frames: a reading taken between the deck's block and the ring's counts a block of 512 more
// on the deck's side, and is passed over whichever comes first.
TEST(BombosGrabados, LaLecturaExactaEsLaDeMenosCuadrosDelLadoDelPlato) {
    for (const bool exactaPrimero : {true, false}) {
        RelojGrabacion r(1000, 64);
        EXPECT_FALSE(r.valido());
        if (exactaPrimero) r.anotar(9000, 50000, 1.05, 5000);
        r.anotar(9512, 50000 + 512 * 1.05, 1.05, 5000);
        r.anotar(11000, 50000 + 2000 * 1.05, 1.05, 7000);
        if (!exactaPrimero) r.anotar(9000, 50000, 1.05, 5000);
        ASSERT_TRUE(r.valido());
        EXPECT_EQ(r.velocidad(), 1.05);
        // Frame 4064 of the recording is ring frame 5064, the deck's output frame 9000 heard
        // 64 frames late.
        EXPECT_DOUBLE_EQ(r.posicion(4064), 50000);
        EXPECT_DOUBLE_EQ(r.posicion(4064.5), 50000 + 0.5 * 1.05);
        EXPECT_DOUBLE_EQ(r.posicion(0), 50000 - 4064 * 1.05);
    }
}

// Kicks every half second from 0.37 s, measured in the frames from 2 s to 9 s against grids
// that put their beats before, on and after the kicks.
TEST(BombosGrabados, DesfaseDeLosBombosSobreLaRejilla) {
    const pruebas::PistaRitmo p = pruebas::generarRitmo(
        {.nombre = "mezcla", .bpm = 120, .bombo = "x...", .charles = "..x."}, 10);
    std::vector<int16_t> estereo;
    for (const float v : p.mono) {
        const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        estereo.insert(estereo.end(), {s, s});
    }
    for (const double adelanto : {0.0, 0.02, -0.03, 0.1}) {
        SCOPED_TRACE(adelanto);
        const auto beatDe = [&](double cuadro) { return (cuadro / 44100 - 0.37 + adelanto) / 0.5; };
        const auto ms = msBombosRejilla(estereo.data(), 2 * 44100, 9 * 44100, beatDe, 0.5);
        ASSERT_TRUE(ms);
        EXPECT_NEAR(*ms, adelanto * 1000, 4);
    }
    // Silence shows no pulse; an empty stretch is nothing to measure.
    const std::vector<int16_t> silencio(2 * 44100 * 4);
    const auto beatDe = [](double cuadro) { return cuadro / 22050; };
    EXPECT_FALSE(msBombosRejilla(silencio.data(), 0, 4 * 44100, beatDe, 0.5));
    EXPECT_FALSE(msBombosRejilla(estereo.data(), 44100, 44100, beatDe, 0.5));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
