#include "video/Lienzo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Pixel (i, j) of the canvas, y up, as bytes B, G, R, A.
std::array<int, 4> en(const Lienzo& l, int i, int j) {
    const uchar* p = l.imagen().constScanLine(l.alto() - 1 - j) + 4 * i;
    return {p[0], p[1], p[2], p[3]};
}
int alfa(const Lienzo& l, int i, int j) {
    return en(l, i, j)[3];
}
// The sum of the opacities, in pixels of full coverage.
double tinta(const Lienzo& l) {
    double s = 0;
    for (int j = 0; j < l.alto(); ++j)
        for (int i = 0; i < l.ancho(); ++i)
            s += alfa(l, i, j) / 255.0;
    return s;
}

const Pintura blanco = Pintura::solido({1, 1, 1, 1});

TEST(Lienzo, CrearLimpiarYOrientacion) {
    Lienzo l;
    EXPECT_FALSE(l.crear(0, 5));
    EXPECT_FALSE(l.valido());
    ASSERT_TRUE(l.crear(4, 3));
    EXPECT_EQ(tinta(l), 0);
    // y up: the row from y = 0 to 1 is the last row in memory.
    l.rectangulo(0, 0, 4, 1, blanco);
    EXPECT_EQ(l.imagen().pixel(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(l.imagen().pixel(0, 0), 0u);
    l.llenar({1, 0, 0, 0.5});
    EXPECT_EQ(en(l, 3, 2), (std::array<int, 4>{0, 0, 128, 128}));
    l.limpiar();
    EXPECT_EQ(tinta(l), 0);
}

// Destination-out keeps 1 − a of every component, rounded down, so that what is left alone
// fades to nothing even at the slowest fade.
TEST(Lienzo, DesvanecerRedondeaHaciaAbajo) {
    struct Caso {
        double a;
        int antes, despues;
    };
    const Caso casos[] = {{0.4, 255, 153}, {0.55, 255, 114}, {0.012, 255, 251}, {0.012, 42, 41},
                          {0.012, 1, 0},   {0, 200, 200},    {1, 200, 0}};
    for (const Caso& c : casos) {
        Lienzo l;
        ASSERT_TRUE(l.crear(5, 1)); // four pixels at a time, and one more
        const double v = c.antes / 255.0;
        l.llenar({1, 1, 1, v});
        l.desvanecer(c.a);
        for (int i : {0, 3, 4})
            EXPECT_EQ(alfa(l, i, 0), c.despues) << c.a << " " << c.antes << " " << i;
    }
    // A snapshot taken before is not touched.
    Lienzo l;
    ASSERT_TRUE(l.crear(2, 2));
    l.llenar({1, 1, 1, 1});
    const QImage foto = l.imagen();
    l.desvanecer(0.5);
    EXPECT_EQ(qAlpha(foto.pixel(0, 0)), 255);
    EXPECT_EQ(alfa(l, 0, 0), 127);
}

// An axis-aligned rectangle covers each pixel by exactly its overlapping area.
TEST(Lienzo, RectanguloConCoberturaExacta) {
    Lienzo l;
    ASSERT_TRUE(l.crear(5, 2));
    l.rectangulo(1.5, 0, 2, 1, blanco);
    EXPECT_EQ(alfa(l, 0, 0), 0);
    EXPECT_EQ(alfa(l, 1, 0), 128);
    EXPECT_EQ(alfa(l, 2, 0), 255);
    EXPECT_EQ(alfa(l, 3, 0), 128);
    EXPECT_EQ(alfa(l, 1, 1), 0);
    // Half a pixel high and half wide: a quarter.
    l.rectangulo(4, 1.25, 0.5, 0.5, blanco);
    EXPECT_EQ(alfa(l, 4, 1), 64);
    // Source-over of white of alpha 0.4 over that: 0.4 + (64/255)·0.6.
    l.rectangulo(4, 1, 1, 1, Pintura::solido({1, 1, 1, 0.4}));
    EXPECT_EQ(alfa(l, 4, 1), 140);
}

// Round shapes lay down their area; the inside is full and beyond the edge nothing.
TEST(Lienzo, DiscoAnilloYLineaPorSuArea) {
    constexpr double pi = std::numbers::pi;
    Lienzo l;
    ASSERT_TRUE(l.crear(60, 60));
    l.disco({30, 30}, 10, blanco);
    EXPECT_NEAR(tinta(l), pi * 100, 2);
    EXPECT_EQ(alfa(l, 30, 30), 255);
    EXPECT_EQ(alfa(l, 30, 41), 0);
    EXPECT_EQ(alfa(l, 30, 38), 255);

    ASSERT_TRUE(l.crear(60, 60));
    l.anillo({30, 30}, 20, 2, blanco);
    EXPECT_NEAR(tinta(l), 2 * pi * 20 * 2, 3);
    EXPECT_EQ(alfa(l, 30, 30), 0);
    EXPECT_EQ(alfa(l, 30, 49), 255); // the ring spans 49…51 above the centre
    EXPECT_EQ(alfa(l, 30, 47), 0);
    // A ring thinner than a pixel lays down its width.
    ASSERT_TRUE(l.crear(60, 60));
    l.anillo({30, 30}, 20, 0.25, blanco);
    EXPECT_NEAR(tinta(l), 2 * pi * 20 * 0.25, 1);
    // And a disc about its area: exactly up to half a pixel of radius, then at most π/12
    // more, the overshoot of every disc estimated from the distance to its edge.
    for (double r : {0.3, 0.5, 0.8, 3.0}) {
        ASSERT_TRUE(l.crear(60, 60));
        l.disco({30.2, 30.7}, r, blanco);
        EXPECT_NEAR(tinta(l), pi * r * r, r <= 0.5 ? 0.02 : pi / 12 + 0.02) << r;
    }

    // Round caps: a segment of length 10 and width 2 covers 10·2 + π.
    ASSERT_TRUE(l.crear(60, 60));
    l.linea({20, 5}, {30, 5}, 2, blanco);
    EXPECT_NEAR(tinta(l), 20 + pi, 1);
    EXPECT_EQ(alfa(l, 25, 4), 255);
    EXPECT_EQ(alfa(l, 25, 5), 255);
    EXPECT_EQ(alfa(l, 25, 6), 0);
    EXPECT_GT(alfa(l, 30, 5), 0); // the cap
    EXPECT_EQ(alfa(l, 32, 5), 0);
}

TEST(Lienzo, PoligonoYContorno) {
    Lienzo l;
    ASSERT_TRUE(l.crear(10, 10));
    // A square on pixel boundaries, in either winding, fills exactly its pixels.
    const Punto2 cuadrado[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    const Punto2 alReves[] = {{2, 6}, {6, 6}, {6, 2}, {2, 2}};
    for (const auto& v : {std::span<const Punto2>(cuadrado), std::span<const Punto2>(alReves)}) {
        ASSERT_TRUE(l.crear(10, 10));
        l.poligono(v, blanco);
        EXPECT_EQ(tinta(l), 16);
        EXPECT_EQ(alfa(l, 2, 2), 255);
        EXPECT_EQ(alfa(l, 5, 5), 255);
        EXPECT_EQ(alfa(l, 6, 4), 0);
        EXPECT_EQ(alfa(l, 1, 4), 0);
    }
    // A triangle: half of its bounding square.
    ASSERT_TRUE(l.crear(10, 10));
    const Punto2 tri[] = {{1, 1}, {9, 1}, {1, 9}};
    l.poligono(tri, blanco);
    EXPECT_NEAR(tinta(l), 32, 1);
    // No area, nothing drawn.
    ASSERT_TRUE(l.crear(10, 10));
    const Punto2 plano[] = {{1, 1}, {5, 5}, {9, 9}};
    l.poligono(plano, blanco);
    EXPECT_EQ(tinta(l), 0);

    // An outline in a half-transparent colour is one shape: its corners, where two sides
    // meet, are no darker than its sides.
    ASSERT_TRUE(l.crear(10, 10));
    const Punto2 centrado[] = {{2.5, 2.5}, {6.5, 2.5}, {6.5, 6.5}, {2.5, 6.5}};
    l.contorno(centrado, 1, Pintura::solido({1, 1, 1, 0.5}));
    EXPECT_EQ(alfa(l, 4, 2), 128); // on the bottom side, which covers y 2…3
    EXPECT_EQ(alfa(l, 2, 2), 128); // the corner
    EXPECT_EQ(alfa(l, 4, 4), 0);   // inside
    EXPECT_EQ(alfa(l, 4, 1), 0);   // outside
}

TEST(Lienzo, Degradados) {
    Lienzo l;
    ASSERT_TRUE(l.crear(1, 10));
    // From black at y = 0 to white at y = 10, evaluated at the pixel centres.
    l.rectangulo(0, 0, 1, 10,
                 Pintura::lineal({0, 0}, {0, 10}).parada(0, {0, 0, 0, 1}).parada(1, {1, 1, 1, 1}));
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(en(l, 0, j)[1], int(std::floor(255 * (j + 0.5) / 10 + 0.5))) << j;
    // A radial ramp to transparent, with a middle stop, interpolated on premultiplied values.
    const Pintura p = Pintura::radial({0, 0}, 10)
                          .parada(0, {1, 0, 0, 1})
                          .parada(0.5, {1, 0, 0, 0.5})
                          .parada(1, {1, 0, 0, 0});
    EXPECT_FLOAT_EQ(p.en(0, 0)[img::canalA], 1);
    EXPECT_FLOAT_EQ(p.en(2.5, 0)[img::canalA], 0.75f);
    EXPECT_FLOAT_EQ(p.en(0, 7.5)[img::canalR], 0.25f);
    EXPECT_FLOAT_EQ(p.en(30, 0)[img::canalA], 0);
}

} // namespace
} // namespace tarvela
