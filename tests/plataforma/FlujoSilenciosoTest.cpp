#include "plataforma/FlujoSilencioso.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tarvela {
namespace {

// The silent output stands in for a sound card: its pace is the engine's clock. Over one
// second it must render one second of audio, within a few percent.
TEST(FlujoSilencioso, RindeBloquesDe512AlPasoDelReloj) {
    std::atomic<int> otroTamano{0};
    FlujoSilencioso f([&](float* l, float* r, int n) {
        if (n != FlujoSilencioso::bloque) ++otroTamano;
        l[0] = r[0] = 0;
    });
    EXPECT_FALSE(f.activo());
    EXPECT_DOUBLE_EQ(f.latencia(), 512.0 / 44100.0);
    const auto t0 = std::chrono::steady_clock::now();
    f.iniciar();
    EXPECT_TRUE(f.activo());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int64_t cuadros = f.cuadros();
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.detener();
    EXPECT_FALSE(f.activo());
    EXPECT_FALSE(f.perdido());
    EXPECT_EQ(otroTamano.load(), 0);
    const double esperado = segundos * 44100.0;
    EXPECT_NEAR(double(cuadros), esperado, 0.04 * esperado + 512);
    // Stopped means stopped.
    const int64_t despues = f.cuadros();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(f.cuadros(), despues);
}

} // namespace
} // namespace tarvela
