/*
 * Checks the CIEdges filter on small synthetic pictures whose slopes are known by hand. A pixel
 * function is turned into a picture, the filter is applied to it, and the rendered pixels are
 * compared with the expected gradient, in 8 bits or in float. Colour is expected to follow the
 * slope while alpha stays as it was.
 */
#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

// A picture whose pixel (x, y) is f(x, y), rows top first.
Imagen dibujo(int w, int h, const std::function<P(int, int)>& f) {
    std::vector<P> v;
    // Row 0 is the top of the picture, so it asks f for y = h − 1: y grows upwards.
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            v.push_back(f(x, h - 1 - r));
    return imagenDe(w, h, v);
}

// Clamping gives border pixels a neighbour outside the picture, and makes the result's extent
// infinite.
Imagen bordes(const Imagen& i, double k) {
    return crearFiltro("CIEdges", {{clave::imagen, i.sujetada()}, {clave::intensidad, k}});
}

TEST(FiltroBordes, UnaRampaDaSuPendientePorLaIntensidad) {
    ContextoRender ctx(1);
    struct Caso {
        const char* nombre;
        std::function<P(int, int)> f;
        P interior, bordeIzquierdo;
    };
    // Expected values are half the difference of the two neighbours times 2, both directions
    // joined as a hypotenuse: the diagonal gives √(20² + 20²) ≈ 28 inside and √(10² + 20²) ≈ 22 at
    // the left.
    const Caso casos[] = {
        {"horizontal", [](int x, int) { return gris(uint8_t(10 * x)); }, gris(20), gris(10)},
        {"vertical", [](int, int y) { return gris(uint8_t(10 * y)); }, gris(20), gris(20)},
        {"diagonal", [](int x, int y) { return gris(uint8_t(10 * (x + y))); }, gris(28), gris(22)},
        {"solo el rojo", [](int x, int) { return rgba(uint8_t(10 * x), 90, 30, 255); },
         rgba(20, 0, 0, 255), rgba(10, 0, 0, 255)},
        {"plano", [](int, int) { return rgba(100, 52, 24, 128); }, rgba(0, 0, 0, 128),
         rgba(0, 0, 0, 128)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Imagen i = dibujo(8, 6, c.f);
        const Pixeles o = render(ctx, bordes(i, 2), 0, 0, 8, 6);
        EXPECT_EQ(o.en(3, 2), c.interior);
        EXPECT_EQ(o.en(5, 3), c.interior);
        // At the left edge the clamped neighbour repeats the pixel: half the slope across.
        EXPECT_EQ(o.en(0, 2), c.bordeIzquierdo);
        EXPECT_EQ(bordes(i, 2).extension(), Rectangulo::infinito());
    }
}

TEST(FiltroBordes, ValoresSobreUnoSeConservanEnFlotante) {
    ContextoRender ctx(2);
    const Imagen i = dibujo(8, 4, [](int x, int) { return gris(uint8_t(10 * x)); });
    // The slope of 10 steps times 30 is 300/255 ≈ 1.18, which 8-bit output could not hold.
    const std::vector<float> f = renderFlotante(ctx, bordes(i, 30), 3, 1, 1, 1);
    EXPECT_NEAR(f[0], 30 * 10 / 255.0, 1e-5);
    EXPECT_EQ(f[3], 1.0f);
    // A finite input keeps its extent, black beyond it being its transparency.
    const Imagen sin = crearFiltro("CIEdges", {{clave::imagen, i}});
    EXPECT_EQ(sin.extension(), i.extension());
    EXPECT_TRUE(crearFiltro("CIEdges", {}).vacia());
    // Several threads, the same pixels.
    ContextoRender uno(1);
    const Imagen d = dibujo(23, 17, [](int x, int y) {
        return rgba(uint8_t((x * 37 + y * 11) % 256), uint8_t((x * y) % 256), uint8_t(y * 9), 255);
    });
    EXPECT_EQ(render(ctx, bordes(d, 3), 0, 0, 23, 17), render(uno, bordes(d, 3), 0, 0, 23, 17));
}

} // namespace
} // namespace tarvela::pruebas
