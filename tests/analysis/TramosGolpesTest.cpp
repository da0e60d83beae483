#include "analysis/TramosGolpes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using Ventanas = std::vector<std::vector<CandidatoGolpe>>;

// Windows of kick candidates (phase, points) and the stretches they make, with a tolerance
// of 0.05 beat, a change of phase costing 6 points and stretches of at least two windows.
TEST(TramosGolpes, FasesDeLasVentanas) {
    const CandidatoGolpe bombo{0.0, 10}, bomboJusto{0.0, 9}, bajo{0.5, 10}, tarde{0.49, 12};
    struct Caso {
        const char* que;
        Ventanas ventanas;
        std::vector<TramoGolpes> tramos;
    };
    const Caso casos[] = {
        {"one phase, a window read a little wrongly in it, windows without kicks around",
         {{}, {bombo, bajo}, {tarde, bomboJusto}, {bombo}, {}, {bombo}, {}},
         {{1, 5, 4, 0.0}}},
        {"a part with its kicks half a beat away",
         {{bombo}, {bombo}, {bombo}, {{0.5, 10}}, {{0.5, 10}}, {{0.5, 10}}},
         {{0, 2, 3, 0.0}, {3, 5, 3, 0.5}}},
        {"a lone window elsewhere is no stretch; the same phase on both sides is one",
         {{bombo}, {bombo}, {{0.3, 10}}, {bombo}, {bombo}},
         {{0, 4, 4, 0.0}}},
        {"no kicks", {{}, {}}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto t = tramosDeGolpes(c.ventanas, 0.05, 6, 2);
        ASSERT_EQ(t.size(), c.tramos.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].primera, c.tramos[i].primera);
            EXPECT_EQ(t[i].ultima, c.tramos[i].ultima);
            EXPECT_EQ(t[i].conBombo, c.tramos[i].conBombo);
            EXPECT_NEAR(std::remainder(t[i].fase - c.tramos[i].fase, 1.0), 0, 1e-9);
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
