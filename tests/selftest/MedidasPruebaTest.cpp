#include "selftest/MedidasPrueba.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(MedidasPrueba, FaseYFraccion) {
    EXPECT_DOUBLE_EQ(fraccion(3.25), 0.25);
    EXPECT_DOUBLE_EQ(fraccion(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(envolverFase(0.75), -0.25);
    EXPECT_DOUBLE_EQ(envolverFase(-0.75), 0.25);
    EXPECT_DOUBLE_EQ(envolverFase(0.5), 0.5);
    EXPECT_NEAR(msHastaLinea(16.49, 120), 245, 1e-9);
    EXPECT_NEAR(msHastaLinea(16.999, 120), 0.5, 1e-9);
}

TEST(MedidasPrueba, TempoSincronizado) {
    struct Caso {
        double bpmA, a, b;
        bool pasa;
    };
    const Caso casos[] = {
        {120, 120, 120 * 2.003, true},
        {120, 120, 120 * 1.003, false},
        {120, 120, 120 * 1.0015, true},
        {120, 120, 60.1, true},
        {120, 120, 120 * 0.497, false},
        {0, 0, 133, true},
        // A near-zero current tempo is measured against 1.
        {120, 0.5, 1, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(tempoSincronizado(c.bpmA, c.a, c.b), c.pasa) << c.a << " " << c.b;
}

TEST(MedidasPrueba, DesfaseDeBeats) {
    // 3 ms late at 0.5 s a beat.
    DesfaseBeats d = desfaseBeats(0.10, 0.106, 0.5, 0.5);
    EXPECT_NEAR(d.ms, 3, 1e-9);
    EXPECT_TRUE(d.pasa);
    // Across the wrap of the beat: 0.99 against 0.01 is 0.02 beats.
    d = desfaseBeats(0.99, 0.01, 0.5, 0.5);
    EXPECT_NEAR(d.ms, 10, 1e-9);
    EXPECT_FALSE(d.pasa);
    // B at twice the tempo compares with A's half beats.
    d = desfaseBeats(0.75, 0.5, 0.5, 0.25);
    EXPECT_NEAR(d.ms, 0, 1e-9);
    // B's beats 1.6 times longer cannot be compared: any phase passes.
    d = desfaseBeats(0.0, 0.4, 0.5, 0.8);
    EXPECT_TRUE(d.pasa);
}

} // namespace
} // namespace tarvela
