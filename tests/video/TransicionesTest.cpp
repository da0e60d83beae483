#include "ImagenPrueba.h"

#include "video/Superposiciones.h"
#include "video/Transiciones.h"
#include "video/UtilVideo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

const Tamano hd{1280, 720};

Imagen llano(int ancho, int alto, P color) {
    return imagenDe(ancho, alto, std::vector<P>(std::size_t(ancho * alto), color));
}

// A picture whose pixel (x, y) has red = x mod 256 and green = y mod 256.
Imagen rampa(int ancho, int alto) {
    std::vector<P> p;
    for (int r = 0; r < alto; ++r)
        for (int x = 0; x < ancho; ++x)
            p.push_back(rgba(uint8_t(x), uint8_t(alto - 1 - r), 0, 255));
    return imagenDe(ancho, alto, p);
}

Pixeles componer(ContextoRender& ctx, const Imagen& a, const Imagen& b, double x, TransicionVideo t,
                 Tamano tam = hd) {
    const Imagen r = Transiciones::componer(a, b, x, t, tam);
    EXPECT_EQ(r.extension(), UtilVideo::rect(tam)) << valorCrudo(t) << " " << x;
    return render(ctx, r, 0, 0, int(tam.ancho), int(tam.alto));
}

// At the ends the result is that picture cut to the frame, not laid over black (a
// half-transparent picture stays so); NaN counts as 0.
TEST(Transiciones, ExtremosSinFondoNegro) {
    ContextoRender ctx(1);
    const Tamano tam{4, 2};
    const P medio = rgba(60, 0, 0, 128), verde = rgba(0, 255, 0, 255);
    const Imagen a = llano(6, 3, medio), b = llano(6, 3, verde);
    struct Caso {
        double x;
        P esperado;
    };
    const Caso casos[] = {{0, medio}, {-3, medio}, {NAN, medio}, {1, verde}, {2.5, verde}};
    for (TransicionVideo t : ValoresCrudos<TransicionVideo>::casos)
        for (const Caso& c : casos) {
            const Imagen r = Transiciones::componer(a, b, c.x, t, tam);
            EXPECT_EQ(r.extension(), Rectangulo::de(0, 0, 4, 2));
            EXPECT_EQ(render(ctx, r, 0, 0, 4, 2).en(3, 1), c.esperado) << valorCrudo(t) << c.x;
        }
}

TEST(Transiciones, FundidoYLuma) {
    ContextoRender ctx(2);
    const Tamano tam{4, 1};
    // Blend at a quarter: 75 % of A and 25 % of B.
    EXPECT_EQ(componer(ctx, llano(4, 1, gris(200)), llano(4, 1, gris(0)), 0.25,
                       TransicionVideo::blend, tam)
                  .en(0, 0),
              gris(150));
    // Luma: the mask is 5 × the luminance of A + 6x − 5, limited to 0…1. At x = 0.1 white
    // shows B at 60 %, and luminances below 0.88 still only A; at x = 1/6 white is all B.
    const Imagen a = imagenDe(3, 1, {gris(255), gris(224), gris(128)});
    const Imagen b = llano(3, 1, rgba(255, 0, 0, 255));
    const Pixeles o = componer(ctx, a, b, 0.1, TransicionVideo::luma, {3, 1});
    EXPECT_EQ(o.en(0, 0), rgba(255, 102, 102, 255));
    EXPECT_EQ(o.en(1, 0), gris(224));
    EXPECT_EQ(o.en(2, 0), gris(128));
    const Pixeles p = componer(ctx, a, b, 1.0 / 6, TransicionVideo::luma, {3, 1});
    EXPECT_EQ(p.en(0, 0), rgba(255, 0, 0, 255));
    EXPECT_EQ(p.en(2, 0), gris(128));
}

// Cube at x = 0.5 in 1280 × 720: φ = 45°, the cube 512 further away; E1 at x ≈ 60.7 and
// E3 at ≈ 1219.3 with f = 0.64 (y 129.6…590.4), the shared edge E2 at x = 640 with
// f ≈ 0.892 (y 38.7…681.3); both faces darkened to k ≈ 0.839.
TEST(Transiciones, CuboAMitad) {
    ContextoRender ctx(2);
    const Pixeles o = componer(ctx, llano(1280, 720, gris(255)), llano(1280, 720, gris(255)), 0.5,
                               TransicionVideo::cube);
    const P cara = gris(214); // 0.45 + 0.55·cos 45° = 0.839
    EXPECT_EQ(o.en(62, 360), cara);
    EXPECT_EQ(o.en(58, 360), gris(0));
    EXPECT_EQ(o.en(1217, 360), cara);
    EXPECT_EQ(o.en(1222, 360), gris(0));
    EXPECT_EQ(o.en(638, 679), cara); // just below the top of the shared edge
    EXPECT_EQ(o.en(641, 679), cara);
    EXPECT_EQ(o.en(638, 683), gris(0));
    EXPECT_EQ(o.en(640, 700), gris(0));
    EXPECT_EQ(o.en(638, 41), cara); // just above its bottom
    EXPECT_EQ(o.en(638, 36), gris(0));
    EXPECT_EQ(o.en(63, 588), cara); // the top of E1
    EXPECT_EQ(o.en(63, 593), gris(0));
    EXPECT_EQ(o.en(63, 132), cara); // its bottom
    EXPECT_EQ(o.en(63, 127), gris(0));
    // A's left edge is on the left: A's first column shows at E1, its last at E2.
    const Pixeles r =
        componer(ctx, rampa(1280, 720), llano(1280, 720, gris(0)), 0.5, TransicionVideo::cube);
    EXPECT_LT(r.en(63, 360).r, 10);
    EXPECT_GT(r.en(636, 360).r, 0.839 * 240);
}

// Swap at x = 0.5: both pictures at 48 %, moved ∓0.26·W; B in front, A behind darkened to
// 55 %.
TEST(Transiciones, IntercambioAMitad) {
    ContextoRender ctx(2);
    const Pixeles o = componer(ctx, llano(1280, 720, rgba(255, 0, 0, 255)),
                               llano(1280, 720, rgba(0, 255, 0, 255)), 0.5, TransicionVideo::swap);
    // A spans x 0…614.4 and B 665.6…1280, both y 187.2…532.8.
    EXPECT_EQ(o.en(300, 360), rgba(140, 0, 0, 255));
    EXPECT_EQ(o.en(612, 360), rgba(140, 0, 0, 255));
    EXPECT_EQ(o.en(1000, 360), rgba(0, 255, 0, 255));
    EXPECT_EQ(o.en(668, 530), rgba(0, 255, 0, 255));
    EXPECT_EQ(o.en(640, 360), gris(0));
    EXPECT_EQ(o.en(300, 185), gris(0));
    EXPECT_EQ(o.en(1000, 535), gris(0));
    // Before the middle A is in front and B darkened.
    const Pixeles p = componer(ctx, llano(1280, 720, rgba(255, 0, 0, 255)),
                               llano(1280, 720, rgba(0, 255, 0, 255)), 0.3, TransicionVideo::swap);
    EXPECT_EQ(p.en(640, 360), rgba(255, 0, 0, 255));
}

// Grid: B shows through growing cells of a 16 × 9 grid, top-left first; a full cell covers
// its whole block, up to the frame's edge.
TEST(Transiciones, Rejilla) {
    ContextoRender ctx(2);
    const P rojo = rgba(255, 0, 0, 255), verde = rgba(0, 255, 0, 255);
    const Imagen a = llano(1280, 720, rojo), b = llano(1280, 720, verde);
    const Pixeles o = componer(ctx, a, b, 0.5, TransicionVideo::grid);
    // The top-left cell (80 × 80 at the top left) has long finished; the bottom-right one
    // starts after 0.52.
    for (auto [x, y] : {std::pair{0, 719}, {1, 641}, {79, 719}, {40, 680}})
        EXPECT_EQ(o.en(x, y), verde) << x << "," << y;
    for (auto [x, y] : {std::pair{1279, 0}, {1240, 40}, {1201, 79}})
        EXPECT_EQ(o.en(x, y), rojo) << x << "," << y;
    // Cells only grow: every cell centre showing B at 0.3 still does at 0.5, and more do.
    const Pixeles antes = componer(ctx, a, b, 0.3, TransicionVideo::grid);
    int nAntes = 0, nDespues = 0;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 16; ++j) {
            const bool b0 = antes.en(80 * j + 40, 80 * i + 40).g > 128;
            const bool b1 = o.en(80 * j + 40, 80 * i + 40).g > 128;
            EXPECT_TRUE(!b0 || b1) << i << "," << j;
            nAntes += b0;
            nDespues += b1;
        }
    EXPECT_LT(nAntes, nDespues);
    // Just before the end every cell is nearly full.
    const Pixeles casi = componer(ctx, a, b, 0.999, TransicionVideo::grid);
    EXPECT_EQ(casi.en(1240, 40), verde);
    // A 20 × 10 frame keeps the 16 × 9 grid (its mask the minimum, one pixel per cell).
    const Pixeles chico = componer(ctx, llano(20, 10, rojo), llano(20, 10, verde), 0.5,
                                   TransicionVideo::grid, {20, 10});
    EXPECT_EQ(chico.en(0, 9), verde);
    EXPECT_EQ(chico.en(19, 0), rojo);
}

// Mosaic at x = 0.5: 80-pixel blocks on a grid fixed at the frame's centre, an even mix of
// the two pixellated pictures, each block the pictures at its centre.
TEST(Transiciones, MosaicoAMitad) {
    ContextoRender ctx(2);
    const Pixeles o =
        componer(ctx, rampa(1280, 720), llano(1280, 720, gris(0)), 0.5, TransicionVideo::mosaic);
    EXPECT_EQ(o.en(640, 360), o.en(719, 439));
    EXPECT_NE(o.en(639, 360), o.en(640, 360));
    EXPECT_NE(o.en(640, 440), o.en(640, 439));
    // The block [640, 720) × [360, 440) takes A at (680, 400): red 135.5 of 255 → half.
    EXPECT_NEAR(o.en(700, 420).r, 0.5 * (679 % 256 + 680 % 256) / 2, 1);
    EXPECT_NEAR(o.en(700, 420).g, 0.5 * (399 % 256 + 400 % 256) / 2, 1);
    // Early on it is A alone, in smaller blocks.
    const Pixeles p =
        componer(ctx, rampa(1280, 720), llano(1280, 720, gris(0)), 0.2, TransicionVideo::mosaic);
    EXPECT_EQ(p.en(645, 365).a, 255);
    EXPECT_GT(p.en(645, 365).r, 100); // no dissolve towards black yet
}

// Push at x = 0.5: A moved left by half the width, B's left edge at the centre.
TEST(Transiciones, EmpujarAMitad) {
    ContextoRender ctx(2);
    const Pixeles o = componer(ctx, rampa(1280, 720), llano(1280, 720, rgba(0, 0, 255, 255)), 0.5,
                               TransicionVideo::push);
    EXPECT_EQ(o.en(100, 360), rgba(740 % 256, 360 % 256, 0, 255));
    EXPECT_EQ(o.en(639, 360), rgba(1279 % 256, 360 % 256, 0, 255));
    EXPECT_EQ(o.en(640, 360), rgba(0, 0, 255, 255));
    EXPECT_EQ(o.en(1279, 0), rgba(0, 0, 255, 255));
}

// Every transition gives the same pixels on one thread and on several, and scrubbing back
// to a position gives that position's frame again.
TEST(Transiciones, RepetiblesYConVariosHilos) {
    const Imagen a = rampa(320, 180), b = llano(320, 180, rgba(20, 40, 250, 255));
    const Tamano tam{320, 180};
    ContextoRender uno(1), varios(3);
    for (TransicionVideo t : ValoresCrudos<TransicionVideo>::casos)
        for (double x : {0.3, 0.5, 0.8}) {
            const Pixeles p = componer(uno, a, b, x, t, tam);
            componer(varios, a, b, 0.1, t, tam);
            EXPECT_EQ(componer(varios, a, b, x, t, tam), p) << valorCrudo(t) << " " << x;
        }
}

// A program frame as the composer builds it: two channel pictures fitted to the frame,
// blended at the crossfader's middle, a caption on the master output on top.
TEST(Transiciones, CuadroDePrograma) {
    ContextoRender ctx(2);
    const P naranja = rgba(250, 120, 0, 255), azul = rgba(0, 40, 200, 255);
    const Imagen canalA = Superposiciones::ajustar(llano(1920, 1080, naranja), hd, false);
    const Imagen canalB = Superposiciones::ajustar(llano(640, 360, azul), hd, false);
    const Imagen m = Transiciones::componer(canalA, canalB, 0.5, TransicionVideo::blend, hd);
    const Imagen texto =
        Superposiciones::texto("Tarvela", "Helvetica Neue Bold", 0.08, {1, 1, 1, 1}, hd);
    ASSERT_FALSE(texto.vacia());
    const Imagen cuadro = Superposiciones::superponer(texto, m, 0, 1, AlineacionCapa::abajo, hd);
    const Pixeles o = render(ctx, cuadro, 0, 0, 1280, 720);
    const P mezcla = rgba(125, 80, 100, 255);
    EXPECT_EQ(o.en(100, 600), mezcla);
    EXPECT_EQ(o.en(640, 600), mezcla);
    // The caption sits at the bottom centre, 29 pixels up (4 % of 720, rounded): white
    // letters there and nowhere else.
    const Rectangulo e = texto.extension();
    const int x0 = int(std::round((1280 - e.ancho()) / 2)), y0 = 29;
    int blancos = 0, fuera = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const P p = o.en(x, y);
            if (p.r > 245 && p.g > 245 && p.b > 245) {
                const bool dentro = x >= x0 && x < x0 + e.ancho() && y >= y0 && y < y0 + e.alto();
                (dentro ? blancos : fuera)++;
            }
        }
    EXPECT_GT(blancos, 500);
    EXPECT_EQ(fuera, 0);
}

} // namespace
} // namespace tarvela::pruebas
