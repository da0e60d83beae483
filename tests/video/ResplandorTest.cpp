#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/Bloom.h"
#include "video/imagen/filtros/Bordes.h"
#include "video/imagen/filtros/Resplandor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

Imagen bloom(const Imagen& img, double r, double k) {
    return crearFiltro("CIBloom",
                       {{clave::imagen, img}, {clave::radio, r}, {clave::intensidad, k}});
}

// Thin lines, dots and a block on transparency, as the visuals draw them.
Imagen dibujo(int w, int h) {
    std::vector<P> p(std::size_t(w * h));
    const auto poner = [&](int x, int y, P c) { p[std::size_t((h - 1 - y) * w + x)] = c; };
    for (int y = 0; y < h; ++y) {
        poner(w / 3, y, rgba(255, 200, 40, 255));
        poner((y * 7 / 5) % w, y, rgba(30, 90, 250, 200));
    }
    for (int x = 0; x < w; x += 9)
        poner(x, h / 4, gris(255));
    for (int y = h / 2; y < h / 2 + 12; ++y)
        for (int x = w / 2; x < w / 2 + 20; ++x)
            poner(x, y, rgba(0, 160, 60, 255));
    return imagenDe(w, h, p);
}

// The glow looks as CIBloom's: over lines, dots, a block and the picture's border, at the
// visualiser's radius and intensities up to above 1, within two steps of 8 bits, and most
// pixels the same.
TEST(Resplandor, ComoCIBloom) {
    ContextoRender ctx(1);
    const Imagen img = dibujo(160, 90);
    for (double k : {0.35, 0.9, 1.3}) {
        SCOPED_TRACE(k);
        const Imagen r = resplandor(img, 6.48, k);
        EXPECT_EQ(r.extension(), img.extension()); // the border glows only inwards
        const Pixeles a = render(ctx, r, -4, -4, 168, 98),
                      b = render(ctx, bloom(img, 6.48, k), -4, -4, 168, 98);
        int maximo = 0, distintos = 0;
        for (std::size_t i = 0; i < a.p.size(); ++i) {
            const P x = a.p[i], y = b.p[i];
            const int d = std::max({std::abs(x.b - y.b), std::abs(x.g - y.g), std::abs(x.r - y.r),
                                    std::abs(x.a - y.a)});
            maximo = std::max(maximo, d);
            distintos += d > 0;
        }
        EXPECT_LE(maximo, 2);
        EXPECT_LT(distintos, int(a.p.size() / 2));
    }
}

// A picture without end (clamped): its blur taken at half size over the frame and enlarged
// stands for the full-size blur, also along the frame's border and on an odd frame, within
// two steps of 8 bits once screened as CIBloom does.
TEST(Resplandor, SujetadaComoCIBloom) {
    ContextoRender ctx(2);
    for (const int w : {160, 161}) {
        const int h = w == 160 ? 90 : 89;
        const Rectangulo marco = Rectangulo::de(0, 0, w, h);
        const Imagen s =
            dibujo(w, h).sobre(Imagen::color({0.2, 0.3, 0.5, 1}).recortada(marco)).sujetada();
        for (double r : {6.0, 22.0}) {
            SCOPED_TRACE(w * 100 + r);
            const Imagen mitad = reducidaAMitad(s);
            EXPECT_TRUE(mitad.extension().esInfinito());
            const Imagen b = ampliadaAlDoble(difusaAMitad(s, marco, r));
            const Pixeles a = render(ctx, mezclaBloom(s, b, 1.2), 0, 0, w, h),
                          c = render(ctx, bloom(s, r, 1.2), 0, 0, w, h);
            int maximo = 0;
            for (std::size_t i = 0; i < a.p.size(); ++i) {
                const P x = a.p[i], y = c.p[i];
                maximo = std::max({maximo, std::abs(x.b - y.b), std::abs(x.g - y.g),
                                   std::abs(x.r - y.r), std::abs(x.a - y.a)});
            }
            EXPECT_LE(maximo, 2);
        }
    }
}

// Far from the border of a uniform picture the blur is the picture, whatever the halving
// and enlarging: o = s + k·s − k·s².
TEST(Resplandor, UniformeYRadiosPequenos) {
    ContextoRender ctx(2);
    const Imagen u = imagenDe(120, 80, std::vector<P>(120 * 80, rgba(102, 51, 0, 255)));
    const auto esperado = [](double s, double k) {
        return uint8_t(std::floor((s + k * s - k * s * s) * 255 + 0.5));
    };
    EXPECT_EQ(render(ctx, resplandor(u, 8, 0.5), 60, 40, 1, 1).p[0],
              rgba(esperado(0.4, 0.5), esperado(0.2, 0.5), 0, 255));
    // Below a radius of 4, and for an infinite picture, CIBloom itself.
    const Imagen img = dibujo(60, 40);
    EXPECT_EQ(render(ctx, resplandor(img, 3, 0.8), 0, 0, 60, 40),
              render(ctx, bloom(img, 3, 0.8), 0, 0, 60, 40));
    EXPECT_EQ(render(ctx, resplandor(img.sujetada(), 6, 0.8), 0, 0, 60, 40),
              render(ctx, bloom(img.sujetada(), 6, 0.8), 0, 0, 60, 40));
    // On several threads as on one.
    ContextoRender uno(1);
    EXPECT_EQ(render(ctx, resplandor(img, 6.48, 1.2), 0, 0, 60, 40),
              render(uno, resplandor(img, 6.48, 1.2), 0, 0, 60, 40));
}

// The kernels that reduce, enlarge and screen along their consumers' rows give the values of
// the steps one by one, bit for bit: the half-size reduction read from an 8-bit frame's
// bytes or from a clamped float copy as from the rows one asks for; edges reduced as they are
// computed as reduced afterwards; the glow's enlargement and screen in one pass as in two. On
// even and odd frames, over boxes that start on odd and negative coordinates, on one thread
// and on three.
TEST(Resplandor, LasPasadasJuntasComoUnaAUna) {
    // o = s + 0·s − s·(0·s) = s: the picture itself, through a node that holds no pixels.
    const auto sinMemoria = [](const Imagen& i) { return mezclaBloom(i, i, 0); };
    for (const int hilos : {1, 3}) {
        ContextoRender ctx(hilos);
        for (const int w : {160, 161}) {
            SCOPED_TRACE(hilos * 1000 + w);
            const int h = w == 160 ? 90 : 89;
            const Rectangulo marco = Rectangulo::de(0, 0, w, h);
            const Imagen cuadro = dibujo(w, h);
            const Imagen s = cuadro.sujetada();
            const Imagen flotante = ctx.fijar(cuadro, marco).sujetada();
            const Imagen mitad = reducidaAMitad(sinMemoria(s));
            for (const Imagen& i : {s, flotante})
                EXPECT_EQ(renderFlotante(ctx, reducidaAMitad(i), -7, -5, w / 2 + 13, h / 2 + 9),
                          renderFlotante(ctx, mitad, -7, -5, w / 2 + 13, h / 2 + 9));

            const Imagen bordes = bordesConMitad(s, 3);
            const Imagen pasoAPaso =
                crearFiltro("CIEdges", {{clave::imagen, s}, {clave::intensidad, 3.0}});
            EXPECT_EQ(renderFlotante(ctx, reducidaAMitad(bordes), -3, -1, w / 2 + 5, h / 2 + 3),
                      renderFlotante(ctx, reducidaAMitad(sinMemoria(pasoAPaso)), -3, -1, w / 2 + 5,
                                     h / 2 + 3));
            const Imagen juntas = resplandorDeMitad(bordes, difusaAMitad(bordes, marco, 6), 1.4);
            const Imagen unaAUna = mezclaBloom(
                pasoAPaso, ampliadaAlDoble(difusaAMitad(sinMemoria(pasoAPaso), marco, 6)), 1.4);
            EXPECT_EQ(renderFlotante(ctx, juntas, -1, -3, w + 2, h + 5),
                      renderFlotante(ctx, unaAUna, -1, -3, w + 2, h + 5));
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
