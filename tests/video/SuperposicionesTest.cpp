#include "ImagenPrueba.h"

#include "video/Superposiciones.h"
#include "video/UtilVideo.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

namespace S = Superposiciones;

const ColorRGBA blanco{1, 1, 1, 1};

Imagen llano(int ancho, int alto, P color, int x = 0, int y = 0) {
    return imagenDe(ancho, alto, std::vector<P>(std::size_t(ancho * alto), color), x, y);
}

Pixeles todo(ContextoRender& ctx, const Imagen& img) {
    const Rectangulo e = img.extension();
    return render(ctx, img, int(e.x0), int(e.y0), int(e.ancho()), int(e.alto()));
}

// The pixel size is the relative size × the frame's height, limited to 0.02…0.3 and at
// least 4 pixels; an empty caption is one empty line, a bitmap two margins (0.18 × the
// size each) wide.
TEST(Superposiciones, TamanoDelTexto) {
    struct Caso {
        double relativo, alto;
        double ancho; // of the empty caption: ⌈2 × 0.18 × px⌉
    };
    const Caso casos[] = {
        {0.08, 720, 21}, // 57.6 px, margin 10.368
        {0.5, 720, 78},  // limited to 0.3 × 720 = 216 px
        {0.001, 40, 2},  // 4 px
        {0.08, NAN, 2},  // 4 px
    };
    for (const Caso& c : casos) {
        const Imagen t = S::texto("", "DejaVu Sans", c.relativo, blanco, {1280, c.alto});
        EXPECT_EQ(t.extension().x0, 0);
        EXPECT_EQ(t.extension().ancho(), c.ancho) << c.relativo << " " << c.alto;
    }
    // Each further line adds the line height, ascent + descent + leading, about 1.16 × px
    // for this face; the bitmap is whole pixels.
    const Rectangulo una = S::texto("x", "DejaVu Sans", 0.1, blanco, {1000, 1000}).extension();
    const Rectangulo tres =
        S::texto("x\n\nx", "DejaVu Sans", 0.1, blanco, {1000, 1000}).extension();
    EXPECT_NEAR((tres.alto() - una.alto()) / 2, 1.16 * 100, 4);
    EXPECT_EQ(una.alto(), std::ceil(una.alto()));
    // Too large a bitmap: nothing, and that is kept like any caption: the same caption again
    // is not laid out again at every frame.
    const QString enorme(2000, QLatin1Char('W'));
    const auto medidas = S::leyendasMedidas();
    EXPECT_TRUE(S::texto(enorme, "DejaVu Sans", 0.3, blanco, {1000, 1000}).vacia());
    EXPECT_TRUE(S::texto(enorme, "DejaVu Sans", 0.3, blanco, {1000, 1000}).vacia());
    EXPECT_EQ(S::leyendasMedidas(), medidas + 1);
}

// Lines are centred each on its own, the first at the top; the text has its colour, and a
// black shadow falls below it.
TEST(Superposiciones, LineasCentradasYSombra) {
    ContextoRender ctx(1);
    const Imagen t = S::texto("MMMMMMMM\nI", "DejaVu Sans", 0.1, {1, 0, 0, 1}, {640, 360});
    const Pixeles o = todo(ctx, t);
    const int W = o.ancho, H = o.alto;
    // The ink of the colour (red over half opaque) in the top and bottom halves, and the
    // lowest row of ink and of shadow.
    int arriba0 = W, arriba1 = -1, abajo0 = W, abajo1 = -1, tintaMin = H, sombraMin = H;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const P p = o.en(x, y);
            if (p.a > 128 && p.r > 200 && p.g < 40) {
                int& a = y >= H / 2 ? arriba0 : abajo0;
                int& b = y >= H / 2 ? arriba1 : abajo1;
                a = std::min(a, x);
                b = std::max(b, x);
                tintaMin = std::min(tintaMin, y);
            } else if (p.a > 20 && p.r < 10) {
                sombraMin = std::min(sombraMin, y);
            }
        }
    ASSERT_GE(arriba1, 0);
    ASSERT_GE(abajo1, 0);
    EXPECT_NEAR((arriba0 + arriba1 + 1) / 2.0, W / 2.0, 2);
    EXPECT_NEAR((abajo0 + abajo1 + 1) / 2.0, W / 2.0, 2);
    EXPECT_GT(arriba1 - arriba0, 5 * (abajo1 - abajo0));
    EXPECT_LT(sombraMin, tintaMin);
    EXPECT_EQ(o.en(0, H - 1), transparente); // the margin
    // The same caption again is the one kept, not drawn anew; another colour is a new one.
    EXPECT_EQ(S::texto("MMMMMMMM\nI", "DejaVu Sans", 0.1, {1, 0, 0, 1}, {640, 360}), t);
    EXPECT_FALSE(S::texto("MMMMMMMM\nI", "DejaVu Sans", 0.1, {0, 1, 0, 1}, {640, 360}) == t);
}

TEST(Superposiciones, NombreDeFuente) {
    const QFont negrita = S::fuente("Helvetica Neue Bold");
    EXPECT_EQ(negrita.family(), "Helvetica Neue");
    EXPECT_EQ(negrita.weight(), QFont::Bold);
    const QFont normal = S::fuente("DejaVu Sans");
    EXPECT_EQ(normal.family(), "DejaVu Sans");
    EXPECT_EQ(normal.weight(), QFont::Normal);
    EXPECT_EQ(S::fuente("DejaVu Sans Bold").family(), "DejaVu Sans");
    // A family missing here resolves to one that exists.
    EXPECT_FALSE(QFontInfo(S::fuente("Helvetica Neue Bold")).family().isEmpty());
}

// The example of a picture layer: 400 × 200 at a quarter of a 1280 × 720 frame's height,
// top right: scale 0.9, 360 × 180, margin 28.8, at (891, 511) after rounding.
TEST(Superposiciones, SuperponerArribaALaDerecha) {
    ContextoRender ctx(2);
    const P rojo = rgba(255, 0, 0, 255), gris50 = gris(50);
    const Imagen r = S::superponer(llano(400, 200, rojo, 7, -3), llano(1280, 720, gris50), 0.25, 1,
                                   AlineacionCapa::arribaDer, {1280, 720});
    EXPECT_EQ(r.extension(), Rectangulo::de(0, 0, 1280, 720));
    const Pixeles o = render(ctx, r, 0, 0, 1280, 720);
    EXPECT_EQ(o.en(891, 511), rojo);
    EXPECT_EQ(o.en(1250, 690), rojo);
    EXPECT_EQ(o.en(890, 600), gris50);
    EXPECT_EQ(o.en(1251, 600), gris50);
    EXPECT_EQ(o.en(1000, 510), gris50);
    EXPECT_EQ(o.en(1000, 691), gris50);
}

// The nine anchors, at the picture's own size (scale 0), on whole pixels (halves away from
// zero) with a margin of 4 % of the frame's shorter side.
TEST(Superposiciones, NueveAnclajes) {
    ContextoRender ctx(1);
    const Tamano cuadro{200, 100}; // margin 4
    struct Caso {
        AlineacionCapa a;
        int ancho, x, y;
    };
    const Caso casos[] = {
        {AlineacionCapa::arribaIzq, 10, 4, 90},   {AlineacionCapa::arriba, 10, 95, 90},
        {AlineacionCapa::arribaDer, 10, 186, 90}, {AlineacionCapa::izq, 10, 4, 47},
        {AlineacionCapa::centro, 10, 95, 47},     {AlineacionCapa::der, 10, 186, 47},
        {AlineacionCapa::abajoIzq, 10, 4, 4},     {AlineacionCapa::abajo, 10, 95, 4},
        {AlineacionCapa::abajoDer, 10, 186, 4},   {AlineacionCapa::abajo, 11, 95, 4}, // 94.5
    };
    const P rojo = rgba(255, 0, 0, 255);
    for (const Caso& c : casos) {
        const Pixeles o = render(
            ctx,
            S::superponer(llano(c.ancho, 6, rojo), UtilVideo::negro(cuadro), 0, 1, c.a, cuadro), 0,
            0, 200, 100);
        const int n = static_cast<int>(c.a);
        EXPECT_EQ(o.en(c.x, c.y), rojo) << n;
        EXPECT_EQ(o.en(c.x + c.ancho - 1, c.y + 5), rojo) << n;
        EXPECT_EQ(o.en(c.x - 1, c.y), gris(0)) << n;
        EXPECT_EQ(o.en(c.x, c.y - 1), gris(0)) << n;
        EXPECT_EQ(o.en(c.x + c.ancho, c.y + 5), gris(0)) << n;
    }
}

TEST(Superposiciones, OpacidadYPinturasInservibles) {
    ContextoRender ctx(1);
    const Tamano cuadro{20, 10};
    const Imagen fondo = llano(30, 10, gris(100));
    const Imagen blanca = llano(4, 4, gris(255));
    struct Caso {
        double opacidad;
        P centro;
    };
    const Caso casos[] = {{0, gris(100)},   {-1, gris(100)}, {NAN, gris(100)},
                          {0.4, gris(162)}, {1, gris(255)},  {1.5, gris(255)}};
    for (const Caso& c : casos) {
        const Pixeles o =
            render(ctx, S::superponer(blanca, fondo, 0, c.opacidad, AlineacionCapa::centro, cuadro),
                   0, 0, 20, 10);
        EXPECT_EQ(o.en(10, 5), c.centro) << c.opacidad;
    }
    // Nothing to place: the background, cut to the frame.
    for (const Imagen& nada : {Imagen(), Imagen::color({1, 1, 1, 1})}) {
        const Imagen r = S::superponer(nada, fondo, 0.5, 1, AlineacionCapa::centro, cuadro);
        EXPECT_EQ(r.extension(), Rectangulo::de(0, 0, 20, 10));
        EXPECT_EQ(render(ctx, r, 0, 0, 20, 10).en(10, 5), gris(100));
    }
}

// Fit shows the whole picture with black bars; fill covers the frame and overflows; strong
// reductions go through Lanczos.
TEST(Superposiciones, AjustarYLlenar) {
    ContextoRender ctx(2);
    const Tamano cuadro{1280, 720};
    const P verde = rgba(0, 200, 0, 255);
    // 1920 × 1080 fitted: two thirds, no bars.
    Pixeles o =
        render(ctx, S::ajustar(llano(1920, 1080, verde, 5, 5), cuadro, false), 0, 0, 1280, 720);
    EXPECT_EQ(o.en(0, 0), verde);
    EXPECT_EQ(o.en(1279, 719), verde);
    // 640 × 480 fitted: 1.5, 960 wide, bars of 160 left and right.
    o = render(ctx, S::ajustar(llano(640, 480, verde), cuadro, false), 0, 0, 1280, 720);
    // Its edges are cut sharp, and the rows at the frame's edge are as opaque as the rest.
    EXPECT_EQ(o.en(159, 360), gris(0));
    EXPECT_EQ(o.en(160, 360), verde);
    EXPECT_EQ(o.en(1119, 360), verde);
    EXPECT_EQ(o.en(1120, 360), gris(0));
    EXPECT_EQ(o.en(640, 0), verde);
    EXPECT_EQ(o.en(640, 719), verde);
    // Filled: 1.5 × … by the height, then the width overflows; nothing black.
    o = render(ctx, S::ajustar(llano(640, 480, verde), cuadro, true), 0, 0, 1280, 720);
    EXPECT_EQ(o.en(0, 0), verde);
    EXPECT_EQ(o.en(1279, 719), verde);
    // No finite picture: black.
    o = render(ctx, S::ajustar(Imagen::color({1, 1, 1, 1}), cuadro, false), 0, 0, 1280, 720);
    EXPECT_EQ(o.en(640, 360), gris(0));
    EXPECT_EQ(S::ajustar(Imagen(), cuadro, true).extension(), Rectangulo::de(0, 0, 1280, 720));

    // 1000 × 750 filled into 320 × 180: 0.32, below a half, so Lanczos: the finest stripes
    // become an even grey, and the top and bottom are cut off.
    std::vector<P> rayas;
    for (int r = 0; r < 750; ++r)
        for (int x = 0; x < 1000; ++x)
            rayas.push_back(r < 30 ? rgba(255, 0, 0, 255) : gris(x % 2 ? 255 : 0));
    o = render(ctx, S::ajustar(imagenDe(1000, 750, rayas), {320, 180}, true), 0, 0, 320, 180);
    for (int x = 5; x < 315; x += 7) {
        EXPECT_NEAR(o.en(x, 90).g, 128, 10) << x;
        EXPECT_NEAR(o.en(x, 179).g, 128, 10) << x; // the red band (top 30 rows) is cut off
    }
}

// A slideshow frame: the current photo at 105 % + 5 % × progress while a next one exists,
// the next from 100 % + 5 % × progress, dissolved by the smoothstep of the progress.
TEST(Superposiciones, FotosConZoomYFundido) {
    ContextoRender ctx(1);
    const Tamano cuadro{400, 300};
    // A 200 × 200 square, centred, of each photo's colour, on black.
    const auto foto = [](P color) {
        std::vector<P> p;
        for (int r = 0; r < 300; ++r)
            for (int x = 0; x < 400; ++x)
                p.push_back(std::abs(x + 0.5 - 200) < 100 && std::abs(r + 0.5 - 150) < 100
                                ? color
                                : gris(0));
        return imagenDe(400, 300, p);
    };
    const Imagen roja = foto(rgba(255, 0, 0, 255)), verde = foto(rgba(0, 255, 0, 255));
    // Without a next photo, progress 1: 105 %, the square 210 wide.
    Pixeles o = render(ctx, S::fotos(roja, std::nullopt, 1, cuadro), 0, 0, 400, 300);
    EXPECT_EQ(o.en(96, 150), rgba(255, 0, 0, 255)); // 200 − 104
    EXPECT_EQ(o.en(93, 150), gris(0));              // 200 − 107
    // An empty next photo counts as none.
    EXPECT_EQ(render(ctx, S::fotos(roja, Imagen(), 1, cuadro), 0, 0, 400, 300), o);
    // Progress 0.5 with a next photo: red at 107.5 % (215 wide), green at 102.5 % (205),
    // half each.
    o = render(ctx, S::fotos(roja, verde, 0.5, cuadro), 0, 0, 400, 300);
    EXPECT_EQ(o.en(200, 150), rgba(128, 128, 0, 255));
    EXPECT_EQ(o.en(200 - 105, 150), rgba(128, 0, 0, 255)); // inside red only
    EXPECT_EQ(o.en(200 - 110, 150), gris(0));
    // Progress outside 0…1 is limited.
    EXPECT_EQ(render(ctx, S::fotos(roja, verde, 7, cuadro), 0, 0, 400, 300),
              render(ctx, S::fotos(roja, verde, 1, cuadro), 0, 0, 400, 300));
}

} // namespace
} // namespace tarvela::pruebas
