#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/AnillosRadiales.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

// The rings as the recipe of two radial gradients, their product, a crop and a screen.
Imagen receta(Imagen fondo, Vector c, std::span<const AnilloRadial> anillos, const Rectangulo& r) {
    for (const AnilloRadial& a : anillos) {
        const Imagen dentro =
            crearFiltro("CIRadialGradient", {{clave::centro, c},
                                             {"inputRadius0", a.radio - a.ancho},
                                             {"inputRadius1", a.radio},
                                             {"inputColor0", ColorRGBA{0, 0, 0, 0}},
                                             {"inputColor1", ColorRGBA{1, 1, 1, 1}}});
        const Imagen fuera =
            crearFiltro("CIRadialGradient", {{clave::centro, c},
                                             {"inputRadius0", a.radio},
                                             {"inputRadius1", a.radio + a.ancho},
                                             {"inputColor0", ColorRGBA{1, 1, 1, a.opacidad}},
                                             {"inputColor1", ColorRGBA{0, 0, 0, 0}}});
        const Imagen anillo =
            crearFiltro("CIMultiplyCompositing", {{clave::imagen, dentro}, {clave::fondo, fuera}})
                .recortada(r);
        fondo = crearFiltro("CIScreenBlendMode", {{clave::imagen, anillo}, {clave::fondo, fondo}});
    }
    return fondo;
}

Imagen ruido(int w, int h) {
    std::vector<P> v;
    for (int k = 0; k < w * h; ++k)
        v.push_back(rgba(uint8_t(k * 37), uint8_t(k * 91 + 7), uint8_t(k * 53 + 100), 255));
    return imagenDe(w, h, v);
}

// The rings are computed only where they can show, yet every value (as floats, before any
// rounding to 8 bits) is the recipe's, inside and outside the crop, on one thread and on
// three, and through a point-sampled background.
TEST(AnillosRadiales, LosValoresDeLaRecetaBitABit) {
    const int W = 60, H = 40;
    const Imagen foto = ruido(W, H);
    struct Caso {
        const char* nombre;
        Imagen fondo;
        Vector centro;
        std::array<AnilloRadial, 2> anillos;
        Rectangulo recorte;
    };
    const Caso casos[] = {
        // Ring 0 crosses the frame; ring 1 (wider than its radius) fills the middle.
        {"sujetada", foto.sujetada(), {30, 20}, {{{18, 6, 0.6}, {4, 9, 0.35}}}, {0, 0, W, H}},
        // An off-frame, fractional centre; a ring larger than the frame; the crop cuts it.
        {"finita",
         foto.recortada({5, 3, 50, 30}),
         {47.3, -6.8},
         {{{33.5, 7.25, 0.9}, {80, 20, 0.2}}},
         {2.5, 1.2, 57.7, 36.4}},
        // Nothing but a colour behind: the rings over a background evaluated at points.
        {"color",
         Imagen::color({0.2, 0.4, 0.1, 0.8}),
         {20.5, 31},
         {{{12, 3, 1}, {25, 5, 0.5}}},
         {0, 0, W, H}},
    };
    ContextoRender uno(1), tres(3);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Imagen nueva = anillosEnTrama(c.fondo, c.centro, c.anillos, c.recorte);
        const Imagen vieja = receta(c.fondo, c.centro, c.anillos, c.recorte);
        const std::vector<float> esperado = renderFlotante(uno, vieja, -4, -4, W + 8, H + 8);
        EXPECT_EQ(renderFlotante(uno, nueva, -4, -4, W + 8, H + 8), esperado);
        EXPECT_EQ(renderFlotante(tres, nueva, -4, -4, W + 8, H + 8), esperado);
        EXPECT_NE(renderFlotante(uno, c.fondo, -4, -4, W + 8, H + 8), esperado);
        // Sampled by a transform (points of the rings, not rows).
        const Afin t = Afin::escala(1.7, 0.6);
        EXPECT_EQ(renderFlotante(uno, nueva.transformada(t), 0, 0, W, H),
                  renderFlotante(uno, vieja.transformada(t), 0, 0, W, H));
    }
}

TEST(AnillosRadiales, AnillosQueNoSeMuestran) {
    const Imagen foto = ruido(6, 4);
    const Rectangulo r{0, 0, 6, 4};
    const double nada = std::nan("");
    for (AnilloRadial a : {AnilloRadial{3, 0, 1}, AnilloRadial{3, -2, 1}, AnilloRadial{3, 2, 0},
                           AnilloRadial{nada, 2, 1}, AnilloRadial{3, nada, 1},
                           AnilloRadial{3, 2, nada}, AnilloRadial{1e300, 1, 1}})
        EXPECT_EQ(anillosEnTrama(foto, {3, 2}, std::span(&a, 1), r), foto) << a.radio << a.ancho;
    const AnilloRadial a{3, 2, 1};
    EXPECT_EQ(anillosEnTrama(foto, {3, 2}, std::span(&a, 1), Rectangulo::vacio()), foto);
    EXPECT_TRUE(anillosEnTrama(Imagen(), {3, 2}, std::span(&a, 1), r).vacia());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
