#include "ImagenPrueba.h"

#include "video/NivelesAudio.h"
#include "video/UtilVideo.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

TEST(UtilVideo, Aritmetica) {
    struct Caso {
        const char* nombre;
        double obtenido, esperado;
    };
    const Caso casos[] = {
        {"limitar dentro", UtilVideo::limitar(0.3), 0.3},
        {"limitar abajo", UtilVideo::limitar(-2), 0},
        {"limitar arriba", UtilVideo::limitar(5, 0, 2), 2},
        {"limitar NaN", UtilVideo::limitar(nan), 0},
        {"limitar +inf da el limite inferior", UtilVideo::limitar(inf), 0},
        {"limitar -inf", UtilVideo::limitar(-inf, -1, 1), -1},
        {"suave 0,5", UtilVideo::suave(0.5), 0.5},
        {"suave 0,25", UtilVideo::suave(0.25), 0.15625},
        {"suave fuera", UtilVideo::suave(3), 1},
        {"suave NaN", UtilVideo::suave(nan), 0},
        {"fase -0,25", UtilVideo::fase(-0.25), 0.75},
        {"fase 2,5", UtilVideo::fase(2.5), 0.5},
        {"fase inf", UtilVideo::fase(inf), 0},
        {"pulso en un entero", UtilVideo::pulso(3.0), 1},
        {"pulso a medio beat", UtilVideo::pulso(3.5), std::exp(-2.5)},
        {"pulso con pendiente", UtilVideo::pulso(0.25, 9), std::exp(-2.25)},
        {"hash 0", UtilVideo::hash(0), 0},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(c.obtenido, c.esperado) << c.nombre;
}

// The hash is the 64-bit finaliser of MurmurHash3 on n × the golden ratio constant, reduced
// to six decimals: fixed values pin it, and it must stay the same from run to run.
TEST(UtilVideo, HashRepetibleDeSeisDecimales) {
    const auto referencia = [](uint64_t n) {
        uint64_t x = n * 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 33)) * 0xFF51AFD7ED558CCDull;
        x = (x ^ (x >> 33)) * 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return double(x % 1000000) / 1e6;
    };
    for (int64_t n :
         {int64_t(1), int64_t(2), int64_t(7), int64_t(97), int64_t(1) << 40, int64_t(-1)}) {
        const double h = UtilVideo::hash(n);
        EXPECT_EQ(h, referencia(uint64_t(n))) << n;
        EXPECT_EQ(h, UtilVideo::hash(n));
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 1);
        EXPECT_DOUBLE_EQ(std::round(h * 1e6) / 1e6, h);
    }
    EXPECT_NE(UtilVideo::hash(1), UtilVideo::hash(2));
}

TEST(UtilVideo, ColoresHSB) {
    struct Caso {
        double h, s, b;
        ColorRGBA esperado;
    };
    const Caso casos[] = {
        {0, 1, 1, {1, 0, 0, 1}},
        {1.0 / 6, 1, 1, {1, 1, 0, 1}},
        {2.0 / 6, 1, 1, {0, 1, 0, 1}},
        {0.5, 1, 1, {0, 1, 1, 1}},
        {4.0 / 6, 1, 1, {0, 0, 1, 1}},
        {5.0 / 6, 1, 1, {1, 0, 1, 1}},
        {1.3, 0.5, 0.8, {0.48, 0.8, 0.4, 1}}, // the same as 0.3
        {-0.25, 1, 1, {0.5, 0, 1, 1}},        // the same as 0.75
        {0.1, 0, 0.6, {0.6, 0.6, 0.6, 1}},    // no saturation: grey
        {0.0, 1.5, 1, {1, -0.5, -0.5, 1}},    // not clamped
    };
    for (const Caso& c : casos) {
        const ColorRGBA o = UtilVideo::hsb(c.h, c.s, c.b);
        EXPECT_NEAR(o.r, c.esperado.r, 1e-12) << c.h;
        EXPECT_NEAR(o.g, c.esperado.g, 1e-12) << c.h;
        EXPECT_NEAR(o.b, c.esperado.b, 1e-12) << c.h;
        EXPECT_EQ(o.a, 1);
        // And back, for the valid ones.
        if (c.s >= 0 && c.s <= 1 && c.s > 0) {
            const auto t = UtilVideo::aHSB(o);
            EXPECT_NEAR(t.h, UtilVideo::fase(c.h), 1e-9) << c.h;
            EXPECT_NEAR(t.s, c.s, 1e-9);
            EXPECT_NEAR(t.b, c.b, 1e-9);
        }
    }
    EXPECT_EQ(UtilVideo::hsb(0.2, 1, 1, 0.3).a, 0.3);
    EXPECT_EQ(UtilVideo::ciHSB(0.25, 0.5, 0.5, 0.7), UtilVideo::hsb(0.25, 0.5, 0.5, 0.7));
    const QColor q = UtilVideo::cgHSB(2.0 / 6, 1, 1, 0.5);
    EXPECT_NEAR(q.greenF(), 1, 1e-4);
    EXPECT_NEAR(q.redF(), 0, 1e-4);
    EXPECT_NEAR(q.alphaF(), 0.5, 1e-4);
    // Grey: hue and saturation 0; black: brightness 0 too.
    const auto g = UtilVideo::aHSB({0.4, 0.4, 0.4, 1});
    EXPECT_EQ(g.h, 0);
    EXPECT_EQ(g.s, 0);
    EXPECT_DOUBLE_EQ(g.b, 0.4);
    const auto n = UtilVideo::aHSB({0, 0, 0, 1});
    EXPECT_EQ(n.s, 0);
    EXPECT_EQ(n.b, 0);
    EXPECT_TRUE(UtilVideo::espacioSRGB().isValid());
}

TEST(UtilVideo, AyudantesDeImagen) {
    ContextoRender ctx(1);
    const Imagen a = imagenDe(1, 1, {gris(0)}), b = imagenDe(1, 1, {gris(255)});
    // mezclar: the very same pictures at the ends, a dissolve between.
    EXPECT_EQ(UtilVideo::mezclar(a, b, 0), a);
    EXPECT_EQ(UtilVideo::mezclar(a, b, -1), a);
    EXPECT_EQ(UtilVideo::mezclar(a, b, 1), b);
    EXPECT_EQ(UtilVideo::mezclar(a, b, 3), b);
    EXPECT_EQ(render(ctx, UtilVideo::mezclar(a, b, 0.25), 0, 0, 1, 1).p[0], gris(64));
    // negro and color cover exactly the size's rectangle.
    const Imagen n = UtilVideo::negro({3, 2});
    EXPECT_EQ(n.extension(), Rectangulo::de(0, 0, 3, 2));
    EXPECT_EQ(render(ctx, n, 2, 1, 2, 1), (Pixeles{2, 1, {gris(0), transparente}}));
    EXPECT_EQ(render(ctx, UtilVideo::color({0, 0, 1, 0.5}, {1, 1}), 0, 0, 1, 1).p[0],
              rgba(0, 0, 128, 128));
    // matriz: gain and bias on the colour, alpha untouched.
    EXPECT_EQ(
        render(ctx, UtilVideo::matriz(imagenDe(1, 1, {rgba(100, 50, 0, 255)}), 2, 0.2), 0, 0, 1, 1)
            .p[0],
        rgba(251, 151, 51, 255));
    // opacidad: all four premultiplied components times a (the fade the layers expect,
    // unlike the unpremultiplied colour matrix, which would give colour × a²).
    EXPECT_EQ(
        render(ctx, UtilVideo::opacidad(imagenDe(1, 1, {rgba(100, 52, 24, 128)}), 0.5), 0, 0, 1, 1)
            .p[0],
        rgba(50, 26, 12, 64));
    // zoom: scaled about the frame centre, then moved.
    const Imagen z = UtilVideo::zoom(imagenDe(2, 2, std::vector<P>(4, gris(9))), 2, {2, 2}, 1, 0);
    EXPECT_EQ(z.extension(), Rectangulo::de(0, -1, 4, 4));
}

TEST(UtilVideo, BytesRGBAConLaPrimeraFilaArriba) {
    ContextoRender ctx(1);
    const std::vector<uint8_t> bytes{255, 0, 0,   255, 0, 255, 0, 255,  // top: red, green
                                     0,   0, 255, 255, 9, 9,   9, 255}; // bottom: blue, grey
    const Imagen i = UtilVideo::imagenBytes(bytes, 2, 2);
    EXPECT_EQ(i.extension(), Rectangulo::de(0, 0, 2, 2));
    const Pixeles p = render(ctx, i, 0, 0, 2, 2);
    EXPECT_EQ(p.en(0, 1), rgba(255, 0, 0, 255));
    EXPECT_EQ(p.en(1, 1), rgba(0, 255, 0, 255));
    EXPECT_EQ(p.en(0, 0), rgba(0, 0, 255, 255));
    EXPECT_TRUE(UtilVideo::imagenBytes(bytes, 2, 3).vacia()); // too few bytes
}

TEST(UtilVideo, LienzoComoInstantanea) {
    ContextoRender ctx(1);
    QImage lienzo(4, 2, QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(Qt::transparent);
    {
        QPainter p(&lienzo);
        p.fillRect(0, 0, 4, 1, QColor(255, 0, 0)); // the painter's top row
    }
    const Imagen foto = UtilVideo::desdeQImage(lienzo);
    {
        QPainter p(&lienzo);
        p.fillRect(0, 0, 4, 2, QColor(0, 0, 255)); // painted after the snapshot
    }
    EXPECT_EQ(foto.extension(), Rectangulo::de(0, 0, 4, 2));
    const Pixeles px = render(ctx, foto, 0, 0, 4, 2);
    EXPECT_EQ(px.en(2, 1), rgba(255, 0, 0, 255));
    EXPECT_EQ(px.en(2, 0), transparente);
    EXPECT_TRUE(UtilVideo::desdeQImage(QImage()).vacia());
}

TEST(NivelesAudio, VacioTiene32BandasEnCero) {
    const NivelesAudio n;
    ASSERT_EQ(n.espectro.size(), 32u);
    for (float b : n.espectro)
        EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(n.graves + n.medios + n.agudos + n.total, 0.0f);
    EXPECT_FALSE(n.golpe);
    // Readers never assume 32 bands: a missing band reads 0.
    const NivelesAudio corto{.espectro = {0.5f, 0.25f}};
    EXPECT_EQ(corto.banda(1), 0.25f);
    EXPECT_EQ(corto.banda(2), 0.0f);
    EXPECT_EQ(n.banda(40), 0.0f);
}

} // namespace
} // namespace tarvela::pruebas
