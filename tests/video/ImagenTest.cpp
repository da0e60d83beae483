#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

// The 2 × 2 picture of the anchors: A top left, B top right, C bottom left, D bottom right.
const P A = rgba(255, 0, 0, 255), B = rgba(0, 255, 0, 255), C = rgba(0, 0, 255, 255),
        D = rgba(255, 255, 255, 255), O = transparente;

Imagen anclas() {
    return imagenDe(2, 2, {A, B, C, D});
}

class ImagenTest : public testing::Test {
protected:
    ContextoRender ctx{1};
};

// y goes up on the plane and memory holds the top row first: every operation below is pinned
// by where the four anchors land.
TEST_F(ImagenTest, OrientacionDeLasAnclas) {
    struct Caso {
        const char* nombre;
        Imagen imagen;
        int x, y, ancho, alto;
        std::vector<P> esperado;
    };
    const double pi = std::numbers::pi;
    const Caso casos[] = {
        {"tal cual", anclas(), 0, 0, 2, 2, {A, B, C, D}},
        {"pixel (0, 0) es el de abajo a la izquierda", anclas(), 0, 0, 1, 1, {C}},
        {"pixel (1, 1) es el de arriba a la derecha", anclas(), 1, 1, 1, 1, {B}},
        {"recorte de la fila de abajo",
         anclas().recortada(Rectangulo::de(0, 0, 2, 1)),
         0,
         0,
         2,
         2,
         {O, O, C, D}},
        {"hacia la derecha", anclas().trasladada(1, 0), 0, 0, 3, 2, {O, A, B, O, C, D}},
        {"hacia arriba", anclas().trasladada(0, 1), 0, 0, 2, 3, {A, B, C, D, O, O}},
        {"origen desplazado", imagenDe(2, 2, {A, B, C, D}, 5, -3), 5, -3, 2, 2, {A, B, C, D}},
        {"giro positivo: en sentido antihorario",
         anclas().transformada(Afin::rotacion(pi / 2)),
         -2,
         0,
         2,
         2,
         {B, D, A, C}},
        {"espejo vertical", anclas().transformada(Afin::escala(1, -1)), 0, -2, 2, 2, {C, D, A, B}},
        {"doble, vecino mas cercano",
         anclas().conMuestreoCercano().escalada(2, 2),
         0,
         0,
         4,
         4,
         {A, A, B, B, A, A, B, B, C, C, D, D, C, C, D, D}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(render(ctx, c.imagen, c.x, c.y, c.ancho, c.alto),
                  (Pixeles{c.ancho, c.alto, c.esperado}));
    }
}

TEST_F(ImagenTest, GeneradoresCrecenHaciaArriba) {
    // White at y = 0 to black at y = 4, sampled at the pixel centres 0.5 … 3.5.
    const Imagen g = crearFiltro("CILinearGradient",
                                 {{"inputPoint0", Vector(0, 0)}, {"inputPoint1", Vector(0, 4)}});
    EXPECT_EQ(render(ctx, g, 0, 0, 1, 4),
              (Pixeles{1, 4, {gris(32), gris(96), gris(159), gris(223)}}));
}

TEST_F(ImagenTest, MuestreoBilinealContraLaTransparencia) {
    // Half a pixel to the right: each pixel centre falls between two source pixels, and
    // the edges blend with transparent black (premultiplied, so alpha halves too).
    const Imagen fila = imagenDe(2, 1, {gris(0), gris(255)});
    EXPECT_EQ(render(ctx, fila.trasladada(0.5, 0), 0, 0, 3, 1),
              (Pixeles{3, 1, {rgba(0, 0, 0, 128), gris(128), rgba(128, 128, 128, 128)}}));
    // Halved: each output centre falls between two source pixels of the same value.
    const Imagen cuatro = imagenDe(4, 1, {gris(0), gris(0), gris(255), gris(255)});
    EXPECT_EQ(render(ctx, cuatro.sujetada().escalada(0.5, 1), 0, 0, 2, 1),
              (Pixeles{2, 1, {gris(0), gris(255)}}));
    // A transform that keeps pixel centres on pixel centres reproduces the pixels.
    const Imagen espejo = anclas().transformada(Afin::escala(-1, 1).luego(Afin::traslacion(2, 0)));
    EXPECT_EQ(render(ctx, espejo, 0, 0, 2, 2), (Pixeles{2, 2, {B, A, D, C}}));
}

TEST_F(ImagenTest, SujetarRepiteLosBordes) {
    const Imagen s = anclas().sujetada();
    EXPECT_TRUE(s.extension().esInfinito());
    EXPECT_EQ(render(ctx, s, -1, -1, 4, 4),
              (Pixeles{4, 4, {A, A, B, B, A, A, B, B, C, C, D, D, C, C, D, D}}));
    // Transformed, a clamped picture keeps its edges: no transparency creeps in.
    const Pixeles movido = render(ctx, s.trasladada(0.5, 0), -2, 0, 6, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(movido.p[std::size_t(i)], C) << i;
    EXPECT_EQ(movido.p[5], D);
}

TEST_F(ImagenTest, ComposicionSobreElFondo) {
    // s + d·(1 − αs) on premultiplied values: half-transparent red over opaque blue.
    const Imagen s = imagenDe(1, 1, {rgba(128, 0, 0, 128)});
    const Imagen d = imagenDe(2, 1, {rgba(0, 0, 255, 255), rgba(0, 0, 255, 255)});
    EXPECT_EQ(render(ctx, s.sobre(d), 0, 0, 2, 1),
              (Pixeles{2, 1, {rgba(128, 0, 127, 255), rgba(0, 0, 255, 255)}}));
    EXPECT_EQ(s.sobre(d).extension(), Rectangulo::de(0, 0, 2, 1));
    EXPECT_EQ(s.sobre(Imagen()), s);
    EXPECT_EQ(Imagen().sobre(d), d);
}

TEST_F(ImagenTest, ColorConstanteYRecorte) {
    const Imagen rojo = Imagen::color({1, 0, 0, 0.5});
    EXPECT_TRUE(rojo.extension().esInfinito());
    // Premultiplied: red 0.5 at alpha 0.5.
    EXPECT_EQ(render(ctx, rojo, -100, 1000, 1, 1), (Pixeles{1, 1, {rgba(128, 0, 0, 128)}}));
    // A crop keeps the pixels whose centres lie inside: x 0.4 … 2.6 holds the centres 0.5,
    // 1.5 and 2.5.
    const Imagen r = rojo.recortada({0.4, 0, 2.6, 1});
    EXPECT_EQ(
        render(ctx, r, -1, 0, 5, 1),
        (Pixeles{5, 1, {O, rgba(128, 0, 0, 128), rgba(128, 0, 0, 128), rgba(128, 0, 0, 128), O}}));
    EXPECT_TRUE(rojo.recortada({0, 0, 0, 5}).vacia());
}

TEST_F(ImagenTest, ExtensionDeLasTransformaciones) {
    const Imagen i = imagenDe(4, 2, std::vector<P>(8, gris(9)));
    EXPECT_EQ(i.extension(), Rectangulo::de(0, 0, 4, 2));
    EXPECT_EQ(i.escalada(0.5, 2).extension(), Rectangulo::de(0, 0, 2, 4));
    EXPECT_EQ(i.trasladada(-1.5, 3).extension(), Rectangulo::de(-1.5, 3, 4, 2));
    // Transforms fold into one: there and back is the very same picture.
    EXPECT_EQ(i.trasladada(3, 1).trasladada(-3, -1), i);
    EXPECT_TRUE(i.escalada(0, 1).vacia()); // not invertible
}

TEST_F(ImagenTest, MultiplicarEscalaLasCuatroComponentes) {
    const Imagen i = imagenDe(1, 1, {rgba(200, 100, 50, 200)});
    EXPECT_EQ(render(ctx, i.multiplicada(0.5), 0, 0, 1, 1),
              (Pixeles{1, 1, {rgba(100, 50, 25, 100)}}));
    EXPECT_EQ(i.multiplicada(1), i);
    EXPECT_TRUE(i.multiplicada(0).vacia());
}

TEST_F(ImagenTest, LaImagenVaciaEsTransparente) {
    const Imagen v;
    EXPECT_TRUE(v.vacia());
    EXPECT_TRUE(v.extension().esVacio());
    EXPECT_TRUE(v.trasladada(1, 1).vacia());
    EXPECT_TRUE(v.sujetada().vacia());
    EXPECT_EQ(render(ctx, v, 0, 0, 2, 1), (Pixeles{2, 1, {O, O}}));
}

TEST_F(ImagenTest, RenderEnUnBufferDesdeSuOrigen) {
    // The buffer's size decides the box; the rectangle's origin places it.
    auto b = BufferBGRA::crear(1, 2);
    ctx.renderizar(anclas(), Rectangulo::de(1, 0, 1, 2), *b);
    P arriba, abajo;
    std::memcpy(&arriba, b->fila(0), 4);
    std::memcpy(&abajo, b->fila(1), 4);
    EXPECT_EQ(arriba, B);
    EXPECT_EQ(abajo, D);
}

} // namespace
} // namespace tarvela::pruebas
