#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

Imagen tesela(const Imagen& i, const Afin& t = {}) {
    return crearFiltro("CIAffineTile", {{clave::imagen, i}, {"inputTransform", t}});
}

TEST(FiltroTeselaAfin, RepiteLaExtensionPorTodoElPlano) {
    ContextoRender ctx(2);
    const P a = gris(10), b = gris(20), c = gris(30), d = gris(40), e = gris(50), f = gris(60);
    // Extent (1, 1, 3, 2): top row a b c, bottom row d e f.
    const Imagen i = imagenDe(3, 2, {a, b, c, d, e, f}, 1, 1);
    const Imagen t = tesela(i);
    EXPECT_EQ(t.extension(), Rectangulo::infinito());
    const Pixeles o = render(ctx, t, -4, -3, 12, 8);
    const P arriba[3] = {a, b, c}, abajo[3] = {d, e, f};
    for (int y = -3; y < 5; ++y)
        for (int x = -4; x < 8; ++x) {
            const int u = ((x - 1) % 3 + 3) % 3, v = ((y - 1) % 2 + 2) % 2;
            EXPECT_EQ(o.en(x, y, -4, -3), v == 1 ? arriba[u] : abajo[u]) << x << "," << y;
        }
    // The transform applies before tiling: scaled by 2, the period is 6 × 4.
    const Pixeles g = render(ctx, tesela(i, Afin::escala(2, 2)), 0, 0, 14, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(g.en(x, y), g.en(x + 6, y)) << x << "," << y;
    EXPECT_EQ(g.en(2, 2), g.en(2, 6));
}

// A tile of fractional width is read at the sample point without its neighbour's border or
// the transparency beyond it; a transform of the tiled plane reads the tile once.
TEST(FiltroTeselaAfin, AnchoFraccionarioYTransformaciones) {
    ContextoRender ctx(1);
    const Imagen u = Imagen::color({0.8, 0.4, 0.2, 1}).recortada(Rectangulo::de(0, 0, 2.5, 1.5));
    for (const P& p : render(ctx, tesela(u), -3, -2, 13, 7).p)
        EXPECT_EQ(p, rgba(204, 102, 51, 255));
    for (const P& p : render(ctx, tesela(u).trasladada(0.3, 0.7), -3, -2, 13, 7).p)
        EXPECT_EQ(p, rgba(204, 102, 51, 255));

    // A row 0, 100, 200 moved by half a pixel: each pixel between two of the tile, the
    // footprint kept within the tile at its ends.
    const Imagen fila = imagenDe(3, 1, {gris(0), gris(100), gris(200)});
    const Pixeles o = render(ctx, tesela(fila).trasladada(0.5, 0), 0, 0, 6, 1);
    const uint8_t esperado[6] = {0, 50, 150, 0, 50, 150};
    for (int x = 0; x < 6; ++x)
        EXPECT_NEAR(o.en(x, 0).r, esperado[x], 1) << x;
    // Shrunk by 2 about the origin: every other pixel of the tile.
    const Pixeles m = render(ctx,
                             tesela(imagenDe(4, 1, {gris(0), gris(80), gris(160), gris(240)}))
                                 .transformada(Afin::escala(0.5, 1)),
                             0, 0, 4, 1);
    EXPECT_NEAR(m.en(0, 0).r, 40, 1);
    EXPECT_NEAR(m.en(1, 0).r, 200, 1);
    EXPECT_NEAR(m.en(2, 0).r, 40, 1);

    EXPECT_TRUE(tesela(u.sujetada()).vacia()); // nothing to repeat
    EXPECT_TRUE(crearFiltro("CIAffineTile", {}).vacia());
}

} // namespace
} // namespace tarvela::pruebas
