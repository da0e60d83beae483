/*
 * Checks the ripple transition by recomputing, for each pixel, what the wave should show there.
 * For the displacement the pictures store their own coordinates as floats, so a rendered colour
 * tells which point was sampled and from which picture. The shading test removes the displacement
 * and uses one grey for both pictures, which leaves the light as the sole change. The centre and
 * extent that onda passes are the constants the references use, so both sides move together. The
 * remaining tests cover narrow pictures in a wide row and empty or absent inputs.
 */
#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

// Pixel centres lie at halves, so with cy = 21.25 no pixel is nearer than 0.25 to the wave's
// centre, and the references can divide by the distance.
constexpr int W = 60, H = 40;
const double cx = 27.5, cy = 21.25;

// Pixel (i, j) holds (i + ½, j + ½, marca) in blue, green and red, as floats.
Imagen coordenadas(float marca) {
    // Rows go in top first while y grows upwards: r = 0 holds y = 39.5.
    std::vector<float> v;
    for (int r = 0; r < H; ++r)
        for (int i = 0; i < W; ++i)
            v.insert(v.end(), {float(i + 0.5), float(H - 1 - r + 0.5), marca, 1.0f});
    // Clamping repeats the border pixels, so a sample displaced past the edge reads the border's
    // coordinate; the reference's clamp to 0.5 … W − 0.5 mirrors this.
    return imagenFlotante(W, H, v).sujetada();
}

Imagen onda(const Imagen& s, const Imagen& t, const Imagen& luz, double tiempo, double ancho,
            double escala) {
    return crearFiltro("CIRippleTransition", {{clave::imagen, s},
                                              {clave::destino, t},
                                              {"inputShadingImage", luz},
                                              {clave::centro, Vector(cx, cy)},
                                              {clave::extension, Vector(0, 0, W, H)},
                                              {clave::tiempo, tiempo},
                                              {clave::ancho, ancho},
                                              {clave::escala, escala}});
}

// A shading that changes nothing: transparent, but finite and not empty, because an empty or
// infinite shading makes the whole result empty.
Imagen nada() {
    return Imagen::color({0, 0, 0, 0}).recortada(Rectangulo::de(0, 0, 64, 64));
}

// Outside the wave the source, inside it the target, and on it the displaced sample.
TEST(FiltroTransicionOnda, FrenteYDesplazamiento) {
    ContextoRender ctx(2);
    const double tiempo = 0.3, ancho = 20, escala = 4;
    double m = 0;
    for (double x : {0.0, double(W)})
        for (double y : {0.0, double(H)})
            m = std::max(m, std::hypot(x - cx, y - cy));
    // The front's radius grows from 0 to m + ancho. Here m is about 38.83, the distance to corner
    // (60, 0), so rho is about 17.65 and the wave covers distances 7.65 to 27.65. At time 1 its
    // inner edge is at m + ancho / 2, beyond the farthest corner.
    const double rho = tiempo * (m + ancho);
    const Imagen o = onda(coordenadas(0), coordenadas(1), nada(), tiempo, ancho, escala);
    EXPECT_EQ(o.extension(), Rectangulo::de(0, 0, W, H));
    const std::vector<float> f = renderFlotante(ctx, o, 0, 0, W, H);
    int enLaOnda = 0;
    for (int r = 0; r < H; ++r)
        for (int i = 0; i < W; ++i) {
            const double x = i + 0.5, y = H - 1 - r + 0.5, vx = x - cx, vy = y - cy;
            const double d = std::hypot(vx, vy), u = 2 * (d - rho) / ancho;
            double qx = x, qy = y, marca = u > 0 ? 0 : 1;
            if (std::abs(u) < 1) {
                ++enLaOnda;
                // Dividing by d makes the shift escala · sin(πu) long along the radius: towards
                // the centre ahead of the front, away from it behind. It is zero at u = −1, 0 and
                // 1, so nothing jumps where the pictures change over. At (50.5, 21.5) u is about
                // 0.535 and the sample comes from x ≈ 46.5.
                const double k = escala * std::sin(M_PI * u) / d;
                qx = std::clamp(x - vx * k, 0.5, W - 0.5);
                qy = std::clamp(y - vy * k, 0.5, H - 0.5);
            }
            const float* p = &f[std::size_t(4 * (r * W + i))];
            EXPECT_NEAR(p[0], qx, 0.02) << i << "," << r;
            EXPECT_NEAR(p[1], qy, 0.02) << i << "," << r;
            // The mark is constant within each picture, so displacement cannot alter it; an exact
            // match shows that the two are not mixed.
            EXPECT_EQ(p[2], marca) << i << "," << r;
        }
    EXPECT_GT(enLaOnda, 100);
    // At time 1 the front has passed every corner: the target everywhere.
    const Imagen fin = onda(coordenadas(0), coordenadas(1), nada(), 1, ancho, escala);
    const std::vector<float> g = renderFlotante(ctx, fin, 0, 0, W, H);
    for (std::size_t k = 2; k < g.size(); k += 4)
        EXPECT_EQ(g[k], 1.0f);
}

// The shading is sampled at its middle, from its bottom (ahead of and behind the wave) to its
// top (on the crest), and composited over the picture.
TEST(FiltroTransicionOnda, LuzSobreLaCresta) {
    ContextoRender ctx(1);
    const Imagen gris100 = Imagen::color({100 / 255.0, 100 / 255.0, 100 / 255.0, 1})
                               .recortada(Rectangulo::de(0, 0, W, H));
    const Imagen luz = crearFiltro("CILinearGradient", {{"inputPoint0", Vector(0, 0)},
                                                        {"inputPoint1", Vector(0, 64)},
                                                        {"inputColor0", ColorRGBA{1, 1, 1, 0}},
                                                        {"inputColor1", ColorRGBA{1, 1, 1, 0.5}}})
                           .recortada(Rectangulo::de(0, 0, 64, 64));
    const double tiempo = 0.2, ancho = 30;
    double m = 0;
    for (double x : {0.0, double(W)})
        for (double y : {0.0, double(H)})
            m = std::max(m, std::hypot(x - cx, y - cy));
    const double rho = tiempo * (m + ancho);
    const Pixeles o = render(ctx, onda(gris100, gris100, luz, tiempo, ancho, 0), 0, 0, W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = 2 * (std::hypot(x + 0.5 - cx, y + 0.5 - cy) - rho) / ancho;
            // The height read in the shading follows 64 · (1 + cos πu) / 2, kept between the
            // centres of its bottom and top rows. On the crest a = 0.5 · 63.5 / 64 ≈ 0.496 and
            // grey 100 becomes about 177; at the wave's edges a ≈ 0.004 adds 0.6 of a level,
            // within the tolerance.
            double a = 0;
            if (std::abs(u) < 1)
                a = 0.5 * std::clamp(64 * (1 + std::cos(M_PI * u)) / 2, 0.5, 63.5) / 64;
            EXPECT_NEAR(o.en(x, y).r, 255 * a + 100 * (1 - a), 1.01) << x << "," << y;
        }
}

// Pictures narrower than a row piece and away from it: a piece of a row read wholly beside a
// picture's box is its transparency, and nothing is written beyond the piece.
TEST(FiltroTransicionOnda, PiezasDeFilaJuntoALasImagenes) {
    ContextoRender ctx(1);
    std::vector<P> a, b;
    for (int k = 0; k < 20 * 3; ++k) {
        a.push_back(rgba(uint8_t(3 * k), 200, uint8_t(k), 255));
        b.push_back(rgba(90, uint8_t(2 * k), 40, 255));
    }
    const Imagen s = imagenDe(20, 3, a), t = imagenDe(20, 3, b, 290, 0);
    const int ancho = 310; // two pieces of a row: 0 … 255 and 256 … 309
    // At time 0 the wave reaches 5 pixels around x = 150 and at time 1 it is past both ends, so
    // neither picture is touched by it. The source lies wholly in the first piece and the target
    // in the second, which leaves the other piece transparent each time.
    for (double tiempo : {0.0, 1.0}) {
        const Imagen o =
            crearFiltro("CIRippleTransition", {{clave::imagen, s},
                                               {clave::destino, t},
                                               {"inputShadingImage", nada()},
                                               {clave::centro, Vector(150, 1.5)},
                                               {clave::extension, Vector(0, 0, ancho, 3)},
                                               {clave::tiempo, tiempo},
                                               {clave::ancho, 10.0},
                                               {clave::escala, 5.0}});
        const Pixeles px = render(ctx, o, 0, 0, ancho, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < ancho; ++x) {
                P esperado = transparente;
                if (tiempo == 0 && x < 20) esperado = a[std::size_t((2 - y) * 20 + x)];
                if (tiempo == 1 && x >= 290) esperado = b[std::size_t((2 - y) * 20 + x - 290)];
                ASSERT_EQ(px.en(x, y), esperado) << tiempo << ": " << x << "," << y;
            }
    }
}

TEST(FiltroTransicionOnda, EntradasQueFaltan) {
    const Imagen i = imagenDe(2, 2, std::vector<P>(4, gris(7)));
    EXPECT_TRUE(onda(i, i, Imagen(), 0.5, 10, 5).vacia());
    EXPECT_TRUE(onda(i, i, Imagen::color({1, 1, 1, 1}), 0.5, 10, 5).vacia()); // infinite shading
    // Leaving out the target's key empties the result, whereas an empty picture passed explicitly,
    // as below, is accepted.
    EXPECT_TRUE(
        crearFiltro("CIRippleTransition", {{clave::imagen, i}, {"inputShadingImage", nada()}})
            .vacia());
    // An empty picture is transparent.
    ContextoRender ctx(1);
    EXPECT_EQ(render(ctx, onda(Imagen(), i, nada(), 1, 10, 5), 0, 0, 1, 1).p[0], gris(7));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
