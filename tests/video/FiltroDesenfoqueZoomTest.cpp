#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

Imagen zoomBlur(const Imagen& i, Vector c, double a) {
    return crearFiltro("CIZoomBlur",
                       {{clave::imagen, i}, {clave::centro, c}, {clave::cantidad, a}});
}

// The streak towards the centre: the mean of the copies scaled about c by
// (1 − a/100)^(j/(N − 1)), N the power of two above the longest streak (at most 64).
TEST(FiltroDesenfoqueZoom, MediaDeCopiasEscaladasHaciaElCentro) {
    const int W = 48, H = 32;
    const auto valor = [](double x, double y) {
        return 0.5 + 0.35 * std::sin(x / 6.0) * std::cos(y / 8.0) + 0.1 * std::sin((x + y) / 11.0);
    };
    std::vector<P> v;
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x)
            v.push_back(gris(uint8_t(std::lround(255 * valor(x + 0.5, H - r - 0.5)))));
    const Imagen i = imagenDe(W, H, v);
    ContextoRender uno(1);
    const Pixeles base = render(uno, i, 0, 0, W, H);
    // Bilinear on the clamped picture.
    const auto muestra = [&](double x, double y) {
        const double u = std::clamp(x - 0.5, 0.0, W - 1.0), w = std::clamp(y - 0.5, 0.0, H - 1.0);
        const int i0 = std::min(int(u), W - 2), j0 = std::min(int(w), H - 2);
        const double fx = u - i0, fy = w - j0;
        const auto g = [&](int a, int b) { return double(base.en(a, b).r); };
        return (g(i0, j0) * (1 - fx) + g(i0 + 1, j0) * fx) * (1 - fy) +
               (g(i0, j0 + 1) * (1 - fx) + g(i0 + 1, j0 + 1) * fx) * fy;
    };
    for (double a : {6.0, 30.0, 80.0}) {
        SCOPED_TRACE(a);
        const double cx = 20.3, cy = 15.7, k = a / 100;
        const double largo =
            k * std::hypot(std::max(cx - 0.5, W - 0.5 - cx), std::max(cy - 0.5, H - 0.5 - cy));
        int n = 2;
        while (n < 64 && n < largo + 1)
            n *= 2;
        const Imagen z = zoomBlur(i.sujetada(), {cx, cy}, a);
        const Pixeles o = render(uno, z, 0, 0, W, H);
        double peor = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                double s = 0;
                for (int j = 0; j < n; ++j) {
                    const double m = std::pow(1 - k, double(j) / (n - 1));
                    s += muestra(cx + (x + 0.5 - cx) * m, cy + (y + 0.5 - cy) * m);
                }
                peor = std::max(peor, std::abs(o.en(x, y).r - s / n));
            }
        EXPECT_LE(peor, 2.0);
        // The same pixels on several threads.
        ContextoRender tres(3);
        EXPECT_EQ(render(tres, z, 0, 0, W, H), o);
        // Through float headroom (doubled before the blur, halved after) the passes run in
        // float and give the pixels of the 8-bit passes within a step.
        const auto ganancia = [](const Imagen& x, double g) {
            return aplicarFiltro(x, "CIColorMatrix",
                                 {{"inputRVector", Vector(g, 0, 0, 0)},
                                  {"inputGVector", Vector(0, g, 0, 0)},
                                  {"inputBVector", Vector(0, 0, g, 0)}});
        };
        const Imagen flot = ganancia(zoomBlur(ganancia(i, 2).sujetada(), {cx, cy}, a), 0.5);
        const Pixeles of = render(uno, flot, 0, 0, W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_LE(std::abs(of.en(x, y).r - o.en(x, y).r), 1) << x << "," << y;
    }
}

TEST(FiltroDesenfoqueZoom, CasosLimiteYExtension) {
    ContextoRender ctx(2);
    const Imagen i = imagenDe(
        4, 2, {gris(10), gris(20), gris(30), gris(40), gris(50), gris(60), gris(70), gris(80)});
    EXPECT_EQ(zoomBlur(i, {1, 1}, 0), i);
    EXPECT_EQ(zoomBlur(i, {1, 1}, -5), i);
    EXPECT_EQ(zoomBlur(i, {1, 1}, std::nan("")), i);
    EXPECT_TRUE(crearFiltro("CIZoomBlur", {}).vacia());
    // A uniform (clamped) picture stays as it is.
    const Imagen u = imagenDe(1, 1, {rgba(200, 100, 50, 255)}).sujetada();
    for (const P& p : render(ctx, zoomBlur(u, {3, 3}, 44), -5, -5, 20, 12).p)
        EXPECT_EQ(p, rgba(200, 100, 50, 255));
    // A finite picture spreads outwards from the centre up to 1/(1 − a/100) of its distance.
    const Imagen z = zoomBlur(i, {0, 0}, 50);
    EXPECT_EQ(z.extension(), Rectangulo::de(0, 0, 8, 4));
    const Pixeles o = render(ctx, z, 0, 0, 10, 5);
    EXPECT_GT(o.en(6, 3).a, 0);
    EXPECT_EQ(o.en(9, 4), transparente);
}

} // namespace
} // namespace tarvela::pruebas
