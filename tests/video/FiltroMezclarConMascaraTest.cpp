#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

Imagen mezcla(const Imagen& s, const Imagen& d, const Imagen& m) {
    return crearFiltro("CIBlendWithMask",
                       {{clave::imagen, s}, {clave::fondo, d}, {clave::mascara, m}});
}

// The mask's green decides, pixel by pixel: the image where it is white, the background
// where it is black or transparent, a mix in between, on all four premultiplied components.
TEST(FiltroMezclarConMascara, ElVerdeDeLaMascaraEligePorPixel) {
    ContextoRender ctx(1);
    const P s = rgba(200, 0, 0, 255), d = rgba(0, 100, 0, 200);
    const Imagen img = imagenDe(5, 1, {s, s, s, s, s});
    const Imagen fondo = imagenDe(5, 1, {d, d, d, d, d});
    // Green 0, 255, 128; a transparent pixel; red and blue at full but green 0.
    const Imagen mascara =
        imagenDe(5, 1, {gris(0), gris(255), gris(128), transparente, rgba(255, 0, 255, 255)});
    const Pixeles o = render(ctx, mezcla(img, fondo, mascara), 0, 0, 5, 1);
    EXPECT_EQ(o.en(0, 0), d);
    EXPECT_EQ(o.en(1, 0), s);
    EXPECT_EQ(o.en(2, 0), rgba(100, 50, 0, 228)); // 128/255 of the way
    EXPECT_EQ(o.en(3, 0), d);
    EXPECT_EQ(o.en(4, 0), d);
}

TEST(FiltroMezclarConMascara, EntradasVaciasYExtension) {
    ContextoRender ctx(1);
    const Imagen img = imagenDe(2, 1, {gris(255), gris(255)});
    const Imagen fondo = imagenDe(2, 1, {gris(0), gris(0)}, 3, 0);
    const Imagen blanca = Imagen::color({1, 1, 1, 1});
    // Each of the three inputs is required.
    EXPECT_TRUE(
        crearFiltro("CIBlendWithMask", {{clave::imagen, img}, {clave::fondo, fondo}}).vacia());
    EXPECT_TRUE(
        crearFiltro("CIBlendWithMask", {{clave::imagen, img}, {clave::mascara, blanca}}).vacia());
    // The extent is the union of the image's and the background's, not the mask's.
    EXPECT_EQ(mezcla(img, fondo, blanca).extension(), Rectangulo::de(0, 0, 5, 1));
    // An empty side counts as transparent: a half mask halves the other side.
    const Imagen media = Imagen::color({0.5, 0.5, 0.5, 1});
    EXPECT_EQ(render(ctx, mezcla(Imagen(), fondo, media), 3, 0, 1, 1).en(3, 0, 3, 0),
              rgba(0, 0, 0, 128));
    EXPECT_EQ(render(ctx, mezcla(img, Imagen(), media), 0, 0, 1, 1).en(0, 0),
              rgba(128, 128, 128, 128));
    // An empty mask shows the background.
    EXPECT_EQ(mezcla(img, fondo, Imagen()), fondo);
}

TEST(FiltroMezclarConMascara, VariosHilosComoUno) {
    std::vector<P> a, b, m;
    for (int i = 0; i < 97 * 41; ++i) {
        a.push_back(gris(uint8_t(i * 7)));
        b.push_back(rgba(uint8_t(i), uint8_t(i * 3), 9, 255));
        m.push_back(gris(uint8_t(i * 13)));
    }
    const Imagen r = mezcla(imagenDe(97, 41, a), imagenDe(97, 41, b), imagenDe(97, 41, m));
    ContextoRender uno(1), varios(3);
    EXPECT_EQ(render(uno, r, 0, 0, 97, 41), render(varios, r, 0, 0, 97, 41));
}

} // namespace
} // namespace tarvela::pruebas
