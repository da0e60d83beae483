// The effects without memory seen through the processor: where their recipes put things on
// small frames, pixel by pixel.

#include "ImagenPrueba.h"

#include "video/ProcesadorVisual.h"
#include "video/UtilVideo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

constexpr double nada = std::numeric_limits<double>::quiet_NaN();

// A frame whose pixel (x, y) is f(x, y).
Imagen dibujo(int w, int h, const std::function<P(int, int)>& f) {
    std::vector<P> v;
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            v.push_back(f(x, h - 1 - r));
    return imagenDe(w, h, v);
}

Pixeles efecto(EfectoVisual ef, const Imagen& i, Tamano t, double p, double beat) {
    ContextoRender ctx(2);
    ProcesadorVisual proc(&ctx);
    return render(ctx, proc.aplicar(i, ef, 1, p, beat, {}, 0, t), 0, 0, int(t.ancho), int(t.alto));
}

uint8_t a8(double v) {
    return uint8_t(std::floor(std::clamp(v, 0.0, 1.0) * 255 + 0.5));
}

TEST(EfectosVisuales, StrobeOscuroEntreDestellosYLavadoEnElDestello) {
    const Tamano t{8, 4};
    const Imagen g = dibujo(8, 4, [](int, int) { return gris(100); });
    // One flash a beat: just before the next one, 0.3 of the brightness.
    EXPECT_EQ(efecto(EfectoVisual::strobeAV, g, t, 0.5, 3.999).en(2, 2), gris(30));
    // On the flash: 1.2 times the picture plus 0.75.
    const Imagen o = dibujo(8, 4, [](int, int) { return gris(40); });
    EXPECT_EQ(efecto(EfectoVisual::strobeAV, o, t, 0.5, 4).en(2, 2),
              gris(a8(1.2 * 40 / 255 + 0.75)));
}

TEST(EfectosVisuales, TilesRejillaQueSeDesliza) {
    const Tamano t{64, 32};
    const P cuadrante[2][2] = {{rgba(0, 0, 255, 255), gris(255)},             // bottom: blue, white
                               {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255)}}; // top: red, green
    const Imagen i = dibujo(64, 32, [&](int x, int y) { return cuadrante[y / 16][x / 32]; });
    // 2 × 2 tiles of 32 × 16, each with quadrants of 16 × 8, checked at the block centres.
    const auto bloque = [&](const Pixeles& o, int bx, int by) {
        return o.en(8 + 16 * bx, 4 + 8 * by);
    };
    const Pixeles quieta = efecto(EfectoVisual::tiles, i, t, 0, 3.4); // two tiles: none
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx)
            EXPECT_EQ(bloque(quieta, bx, by), cuadrante[by % 2][bx % 2]) << bx << "," << by;
    const Pixeles movida = efecto(EfectoVisual::tiles, i, t, 0, 3.0); // half a tile to the right
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx)
            EXPECT_EQ(bloque(movida, bx, by), cuadrante[by % 2][(bx + 1) % 2]) << bx << "," << by;
}

// On a black picture the distortion shows black and the two rings alone are seen: each the
// product of two radial ramps, screened over the picture.
TEST(EfectosVisuales, CircleSplashAnillosSobreNegro) {
    const Tamano t{96, 60};
    const Imagen negro = dibujo(96, 60, [](int, int) { return gris(0); });
    recetas::Entorno e;
    e.tamano = t;
    e.p = 0.5;
    e.beat = 4.25;
    e.pulso = std::exp(-1.25);
    const recetas::ParametrosCircleSplash c = recetas::parametrosCircleSplash(e);
    const Pixeles o = efecto(EfectoVisual::circleSplash, negro, t, 0.5, 4.25);
    int vistos = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 96; ++x) {
            const double d = std::hypot(x + 0.5 - 48, y + 0.5 - 30);
            double v = 0;
            for (const recetas::AnilloCircleSplash& a : c.anillos) {
                const double dentro = std::clamp((d - (a.radio - a.ancho)) / a.ancho, 0.0, 1.0);
                const double fuera =
                    a.opacidad * (1 - std::clamp((d - a.radio) / a.ancho, 0.0, 1.0));
                const double anillo = dentro * fuera;
                v = anillo + v - anillo * v;
            }
            vistos += v > 0.05;
            EXPECT_NEAR(o.en(x, y).r, 255 * v, 1.01) << x << "," << y;
            EXPECT_EQ(o.en(x, y).a, 255);
        }
    EXPECT_GT(vistos, 100);
}

// On a uniform picture the waves' displacement cannot be seen: only their light, from the
// shading's bottom ahead of and behind each wave to its top on the crest. With no beat
// position the two waves stand at the times 0.05 and 0.5.
TEST(EfectosVisuales, RipplesLuzDeLasDosOndas) {
    const Tamano t{160, 90};
    const Imagen g = dibujo(160, 90, [](int, int) { return gris(100); });
    const Pixeles o = efecto(EfectoVisual::ripples, g, t, 0, nada);
    const double ancho = 60, m = std::hypot(80, 45);
    const double frentes[2] = {0.05 * (m + ancho), 0.5 * (m + ancho)};
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            const double d = std::hypot(x + 0.5 - 80, y + 0.5 - 45);
            double a = 0;
            for (double rho : frentes) {
                const double u = 2 * (d - rho) / ancho;
                if (std::abs(u) < 1)
                    a = 0.06 * std::clamp(64 * (1 + std::cos(M_PI * u)) / 2, 0.5, 63.5) / 64;
            }
            EXPECT_NEAR(o.en(x, y).r, 255 * a + 100 * (1 - a), 1.01) << x << "," << y;
        }
}

// A white band on black: red moved right, blue left, green in place (no beat position: the
// pulse is 1; at time 0 the direction is horizontal).
TEST(EfectosVisuales, RGBOffsetSeparaLosCanales) {
    const Tamano t{96, 8};
    const Imagen i =
        dibujo(96, 8, [](int x, int) { return x == 40 || x == 41 ? gris(255) : gris(0); });
    const Pixeles o = efecto(EfectoVisual::rgbOffset, i, t, 0.5, nada);
    const double d = 96 * (0.004 + 0.03 * 0.5);
    // The band [40, 42) moved by s, seen at pixel x (bilinear coverage).
    const auto banda = [](int x, double s) {
        const double c = x + 0.5 - s; // sample point
        return std::clamp(std::min(c - 39.5, 42.5 - c), 0.0, 1.0);
    };
    for (int x = 30; x < 52; ++x) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(o.en(x, 3).r, 255 * banda(x, d), 1.5);
        EXPECT_NEAR(o.en(x, 3).g, 255 * banda(x, 0), 1.5);
        EXPECT_NEAR(o.en(x, 3).b, 255 * banda(x, -d), 1.5);
    }
}

} // namespace
} // namespace tarvela::pruebas
