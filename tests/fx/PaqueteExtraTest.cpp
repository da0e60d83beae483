#include "fx/PaqueteExtra.h"

#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Estereo;
using pruebas::renderizar;

constexpr double bps = 120 / (60.0 * 44100); // beats per frame at 120 bpm

class RiserVisible : public EfectoRiser {
public:
    RiserVisible() : EfectoRiser(44100) {}
    double progreso() const { return prog; }
};

// The rise lasts 16 bars at the bottom of the control, 4 bars at 0.5 (as transitions use
// it) and 1 bar at the top, from the moment it is switched on; switched on again it
// starts over.
TEST(EfectoRiser, SubeEnCompasesEnteros) {
    struct Caso {
        float parametro;
        double beats;
    } casos[] = {{0, 64}, {0.3f, 32}, {0.5f, 16}, {0.7f, 8}, {1, 4}};
    for (const auto& c : casos) {
        RiserVisible e;
        e.ponerParametro(c.parametro);
        for (int vez = 0; vez < 2; ++vez) {
            e.ponerActivo(true);
            const int antes = static_cast<int>((c.beats - 0.05) / bps);
            Estereo s(static_cast<int>((c.beats + 0.05) / bps));
            double beat = renderizar(e, s, 120, 2.7, 512, 0, antes);
            EXPECT_LT(e.progreso(), 1) << c.parametro;
            EXPECT_GT(e.progreso(), 1 - 0.06 / c.beats) << c.parametro;
            beat = renderizar(e, s, 120, beat, 512, antes);
            EXPECT_EQ(e.progreso(), 1) << c.parametro;
            e.ponerActivo(false);
            Estereo resto(1024);
            renderizar(e, resto, 120, beat);
            ASSERT_TRUE(e.dormido());
        }
    }
}

// One cycle of 4, 8, 16 or 32 beats: to the right at a quarter (left gain 0.3, overall
// gain 0.725), full and centred at its middle, to the left at three quarters, quiet
// (0.45) and centred at its end. A constant input shows the gains.
TEST(EfectoWaves, CicloDeGananciaYPaneo) {
    struct Caso {
        float parametro;
        double ciclo;
    } casos[] = {{0, 4}, {0.4f, 8}, {0.6f, 16}, {1, 32}};
    struct Punto {
        double fase;
        float l, r;
    } puntos[] = {{0.25, 0.725f * 0.3f, 0.725f},
                  {0.5, 1, 1},
                  {0.75, 0.725f, 0.725f * 0.3f},
                  {1, 0.45f, 0.45f}};
    for (const auto& c : casos) {
        EfectoWaves e(44100);
        e.ponerParametro(c.parametro);
        e.ponerActivo(true);
        Estereo s(static_cast<int>(c.ciclo / bps) + 100, 0.5f, 0.5f);
        renderizar(e, s, 120, 0, 64);
        for (const auto& pt : puntos) {
            const int i = static_cast<int>(pt.fase * c.ciclo / bps) - 1;
            EXPECT_NEAR(s.l[i] / 0.5f, pt.l, 2e-3) << c.parametro << " fase " << pt.fase;
            EXPECT_NEAR(s.r[i] / 0.5f, pt.r, 2e-3) << c.parametro << " fase " << pt.fase;
        }
    }
}

} // namespace
} // namespace tarvela
