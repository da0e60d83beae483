/*
 * Checks the crossfader curves as gain at chosen positions, and the raw texts of the curve and cue
 * modes as a round trip through their parsers.
 */
#include "audio/CurvaCrossfader.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(CurvaCrossfader, GananciaEnLosPuntosClave) {
    using C = CurvaCrossfader;
    struct Caso {
        C curva;
        double b;
        double esperado;
        // Zero demands the exact double, since EXPECT_NEAR accepts only a difference no larger
        // than this.
        double tolerancia;
    };
    // The normal curve holds 1 up to 0.5; at 0.75, halfway through the rest, it gives cos(π/4) ≈
    // 0.7071.
    const Caso casos[] = {
        {C::normal, 0.0, 1.0, 0},
        {C::normal, 0.5, 1.0, 0},
        {C::normal, 0.75, 0.70710678, 1e-7},
        {C::normal, 1.0, 6.123234e-17, 1e-22}, // the double cosine of a right angle
        {C::lineal, 0.0, 1.0, 0},
        {C::lineal, 0.5, 0.5, 0},
        {C::lineal, 1.0, 0.0, 0},
        {C::potencia, 0.0, 1.0, 0},
        {C::potencia, 0.5, 0.70710678, 1e-7},
        {C::potencia, 1.0, 6.123234e-17, 1e-22},
        {C::corte, 0.5, 1.0, 0},
        {C::corte, 0.96, 1.0, 0},
        {C::corte, 0.985, 0.5, 1e-6},
        {C::corte, 1.0, 0.0, 0},
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(gananciaCurva(c.curva, c.b), c.esperado, c.tolerancia)
            << valorCrudo(c.curva) << " b=" << c.b;
}

TEST(CurvaCrossfader, ValoresCrudos) {
    for (CurvaCrossfader c : todasLasCurvas)
        EXPECT_EQ(curvaDesdeValor(valorCrudo(c)), c);
    for (ModoPreescucha m : todosLosModosPreescucha)
        EXPECT_EQ(preescuchaDesdeValor(valorCrudo(m)), m);
    // The round trips would still pass if a text changed on both sides, so these literals pin the
    // spelling itself.
    EXPECT_EQ(valorCrudo(CurvaCrossfader::potencia), "Constant Power");
    EXPECT_EQ(valorCrudo(ModoPreescucha::dividido), "Split Cue (L auriculares / R master)");
    EXPECT_FALSE(curvaDesdeValor("default"));
    EXPECT_FALSE(preescuchaDesdeValor(""));
}

} // namespace
} // namespace tarvela
