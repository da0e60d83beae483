#include "plataforma/Remuestreo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(Remuestreo, CapacidadDeUnBloqueCapturado) {
    EXPECT_EQ(capacidadConversion(512, 48000), 534); // 470 + 64
    EXPECT_EQ(capacidadConversion(512, 44100), 576);
    EXPECT_EQ(capacidadConversion(512, 22050), 1088);
}

// Captured blocks at the device's rate come out at 44100 Hz: as many frames as the ratio
// gives (less the converter's delay), with the tone at the same frequency, and a mono
// input on both sides.
TEST(Remuestreo, EntradaA48kHzMonoLlegaA44100EstereoConElMismoTono) {
    RemuestreoEntrada conv(48000);
    std::vector<float> l, r;
    const CapturaAudio captura = [&](const float* a, const float* b, int n) {
        EXPECT_LE(n, capacidadConversion(512, 48000));
        l.insert(l.end(), a, a + n);
        r.insert(r.end(), b, b + n);
    };
    std::vector<float> bloque(512);
    int64_t t = 0;
    for (int k = 0; k < 94; ++k) { // about 1 s
        for (float& x : bloque)
            x = float(std::sin(2 * M_PI * 1000.0 * double(t++) / 48000.0));
        const float* canales[] = {bloque.data()};
        conv.convertir(canales, 1, 512, captura);
    }
    const double esperado = 94 * 512 * 44100.0 / 48000.0;
    EXPECT_NEAR(double(l.size()), esperado, 300);
    EXPECT_EQ(l, r);
    // Count rising zero crossings in the settled part: 1000 Hz over the span.
    int cruces = 0;
    const size_t desde = 4410, hasta = 4410 + 22050;
    for (size_t i = desde; i < hasta; ++i)
        if (l[i - 1] < 0 && l[i] >= 0) ++cruces;
    EXPECT_NEAR(cruces, 500, 2);
}

TEST(Remuestreo, SalidaA48kHzPideAlMotorA44100) {
    int64_t pedidos = 0;
    RemuestreoSalida conv(48000, [&](float* l, float* r, int n) {
        for (int i = 0; i < n; ++i)
            l[i] = r[i] = 0.25f;
        pedidos += n;
    });
    std::vector<float> l(480), r(480);
    for (int k = 0; k < 100; ++k)
        conv.rellenar(l.data(), r.data(), 480); // 1 s at 48 kHz
    EXPECT_NEAR(double(pedidos), 44100.0, 1100);
    for (int i = 0; i < 480; ++i)
        EXPECT_NEAR(l[i], 0.25f, 1e-3);
}

} // namespace
} // namespace tarvela
