#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

struct Esquinas {
    Vector bl, br, tr, tl;
};

Imagen perspectiva(const Imagen& img, const Esquinas& e) {
    return crearFiltro("CIPerspectiveTransform", {{clave::imagen, img},
                                                  {"inputBottomLeft", e.bl},
                                                  {"inputBottomRight", e.br},
                                                  {"inputTopRight", e.tr},
                                                  {"inputTopLeft", e.tl}});
}

// Four quadrants of four colours, 2k × 2k pixels.
Imagen cuadrantes(int k) {
    const P rojo = rgba(255, 0, 0, 255), verde = rgba(0, 255, 0, 255), azul = rgba(0, 0, 255, 255),
            blanco = gris(255);
    std::vector<P> p;
    for (int r = 0; r < 2 * k; ++r) // rows top first: the top half is red | green
        for (int x = 0; x < 2 * k; ++x)
            p.push_back(r < k ? (x < k ? rojo : verde) : (x < k ? azul : blanco));
    return imagenDe(2 * k, 2 * k, p);
}

std::vector<P> ruido(int n) {
    std::vector<P> p;
    for (int i = 0; i < n; ++i)
        p.push_back(rgba(uint8_t(i * 37), uint8_t(i * 11), uint8_t(i * 5), 255));
    return p;
}

// The corners of the extent onto themselves, or mirrored: every pixel centre lands on a
// pixel centre, so the copy is exact.
TEST(FiltroPerspectiva, IdentidadYEspejoExactos) {
    ContextoRender ctx(1);
    const Imagen img = imagenDe(6, 4, ruido(24), 2, 1);
    const Pixeles original = render(ctx, img, 2, 1, 6, 4);
    const Imagen igual = perspectiva(img, {{2, 1}, {8, 1}, {8, 5}, {2, 5}});
    EXPECT_EQ(igual.extension(), Rectangulo::de(2, 1, 6, 4));
    EXPECT_EQ(render(ctx, igual, 2, 1, 6, 4), original);
    const Pixeles espejo =
        render(ctx, perspectiva(img, {{8, 1}, {2, 1}, {2, 5}, {8, 5}}), 2, 1, 6, 4);
    for (int y = 1; y < 5; ++y)
        for (int x = 2; x < 8; ++x)
            EXPECT_EQ(espejo.en(x, y, 2, 1), original.en(9 - x, y, 2, 1)) << x << "," << y;
}

// A projective map, not a bilinear one: the picture's middle goes to where the quad's
// diagonals cross, not to the average of its corners; outside the quad is transparent and
// the extent is the corners' bounding box.
TEST(FiltroPerspectiva, ElCentroVaAlCruceDeLasDiagonales) {
    ContextoRender ctx(1);
    // A trapezoid: the top edge half as long as the bottom one, as if tilted away.
    const Esquinas e{{0, 0}, {200, 0}, {150, 100}, {50, 100}};
    const Imagen r = perspectiva(cuadrantes(20), e);
    EXPECT_EQ(r.extension(), Rectangulo::de(0, 0, 200, 100));
    const Pixeles o = render(ctx, r, 0, 0, 200, 100);
    // Diagonals (0,0)–(150,100) and (200,0)–(50,100) cross at (100, 66.67); the corners'
    // average is (100, 50).
    EXPECT_EQ(o.en(97, 64), rgba(0, 0, 255, 255)); // below left: blue
    EXPECT_EQ(o.en(102, 64), gris(255));           // below right: white
    EXPECT_EQ(o.en(97, 69), rgba(255, 0, 0, 255)); // above left: red
    EXPECT_EQ(o.en(102, 69), rgba(0, 255, 0, 255));
    // The average lies well inside the bottom half.
    EXPECT_EQ(o.en(94, 52), rgba(0, 0, 255, 255));
    EXPECT_EQ(o.en(105, 52), gris(255));
    EXPECT_EQ(o.en(10, 90), transparente); // outside the slanted side
    EXPECT_EQ(o.en(189, 90), transparente);
    EXPECT_EQ(o.en(60, 50).a, 255); // inside
    // The slanted edge is soft over about a pixel: x = 25 at y = 50.
    EXPECT_GT(o.en(24, 50).a, 0);
    EXPECT_LT(o.en(24, 50).a, 255);
}

TEST(FiltroPerspectiva, CasosSinImagen) {
    const Imagen img = cuadrantes(2);
    // Three corners in a row and the fourth on them: no area.
    EXPECT_TRUE(perspectiva(img, {{0, 0}, {10, 0}, {10, 0}, {0, 0}}).vacia());
    EXPECT_TRUE(perspectiva(img, {{0, 0}, {10, 0}, {10, NAN}, {0, 10}}).vacia());
    // An infinite input has no corners to move.
    EXPECT_TRUE(perspectiva(img.sujetada(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}).vacia());
    EXPECT_TRUE(perspectiva(Imagen(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}).vacia());
    // The filter's default corners when none are given.
    EXPECT_EQ(crearFiltro("CIPerspectiveTransform", {{clave::imagen, img}}).extension(),
              Rectangulo(118, 140, 646, 507));
}

// Over random quadrilaterals, convex or not (then part of the plane lies behind the
// horizon): every pixel of the extent whose centre comes from well inside the picture shows
// it opaque, and every pixel from well outside it, or from behind the horizon, is
// transparent. The point each pixel comes from is found here by solving the forward map, not
// with the filter's inverse.
TEST(FiltroPerspectiva, MuestraElCuadrilateroYNadaMas) {
    ContextoRender ctx(1);
    const int w = 40, h = 30;
    const Imagen img = imagenDe(w, h, ruido(w * h));
    uint32_t semilla = 7;
    int dentro = 0;
    const auto azar = [&](double lo, double hi) {
        semilla = semilla * 1664525u + 1013904223u;
        return lo + (hi - lo) * double(semilla >> 8) / double(1 << 24);
    };
    for (int caso = 0; caso < 60; ++caso) {
        std::array<Vector, 4> q; // bottom left, bottom right, top right, top left
        for (Vector& v : q)
            v = Vector(azar(-20, 140), azar(-20, 140));
        const Imagen r = perspectiva(img, {q[0], q[1], q[2], q[3]});
        if (r.vacia()) continue;
        const Pixeles o = render(ctx, r, -30, -30, 180, 180);
        const Rectangulo caja = r.extension();
        // The forward map of the filter's description.
        const double x0 = q[0].x(), y0 = q[0].y(), x1 = q[1].x(), y1 = q[1].y();
        const double x2 = q[2].x(), y2 = q[2].y(), x3 = q[3].x(), y3 = q[3].y();
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double D = dx1 * dy2 - dx2 * dy1;
        const double g = (sx * dy2 - dx2 * sy) / D, hh = (dx1 * sy - sx * dy1) / D;
        const double a = x1 - x0 + g * x1, b = x3 - x0 + hh * x3;
        const double d = y1 - y0 + g * y1, e = y3 - y0 + hh * y3;
        for (int y = -30; y < 150; ++y)
            for (int x = -30; x < 150; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                // (a − g·px)·u + (b − h·px)·v = px − x0, likewise for y.
                const double m00 = a - g * px, m01 = b - hh * px, m10 = d - g * py,
                             m11 = e - hh * py;
                const double det = m00 * m11 - m01 * m10;
                if (std::abs(det) < 1e-9) continue;
                const double u = ((px - x0) * m11 - m01 * (py - y0)) / det;
                const double v = (m00 * (py - y0) - (px - x0) * m10) / det;
                const double wq = g * u + hh * v + 1;
                const double mu = 1.5 / w, mv = 1.5 / h;
                const P p = o.en(x, y, -30, -30);
                const bool enCaja = x >= std::floor(caja.x0) && x < std::ceil(caja.x1) &&
                                    y >= std::floor(caja.y0) && y < std::ceil(caja.y1);
                if (enCaja && wq > 1e-6 && u > mu && u < 1 - mu && v > mv && v < 1 - mv) {
                    EXPECT_EQ(p.a, 255) << caso << ": " << x << "," << y;
                    ++dentro;
                } else if (wq < -1e-6 || u < -2 * mu || u > 1 + 2 * mu || v < -2 * mv ||
                           v > 1 + 2 * mv) {
                    EXPECT_EQ(p, transparente) << caso << ": " << x << "," << y;
                }
            }
    }
    EXPECT_GT(dentro, 20000);
}

TEST(FiltroPerspectiva, VariosHilosComoUno) {
    const Imagen r = perspectiva(imagenDe(64, 48, ruido(64 * 48)),
                                 {{3.3, 7.1}, {90.2, -4}, {80.5, 66.6}, {12, 50.25}});
    ContextoRender uno(1), varios(3);
    EXPECT_EQ(render(uno, r, -5, -5, 100, 80), render(varios, r, -5, -5, 100, 80));
}

} // namespace
} // namespace tarvela::pruebas
