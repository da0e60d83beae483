#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Compiled as for a machine that has fused multiply-add, which GCC would otherwise use for
// a * b + c: one rounding instead of two changes the last bits of every filter and effect.
__attribute__((target("fma"), noinline)) double productoMasSuma(double a, double b, double c) {
    return a * b + c;
}

TEST(Compilacion, NiUnaMultiplicacionYSumaFusionadas) {
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no fused multiply-add";
    // (1 + 2^-30)(1 - 2^-30) = 1 - 2^-60: rounded to 1 before the add, kept whole when fused.
    volatile double a = 1 + std::ldexp(1.0, -30);
    volatile double b = 1 - std::ldexp(1.0, -30);
    volatile double c = -1;
    EXPECT_EQ(productoMasSuma(a, b, c), 0.0);
}

} // namespace
} // namespace tarvela
