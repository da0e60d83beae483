#include "ImagenPrueba.h"

#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

Imagen lanczos(const Imagen& img, double escala, double aspecto = 1) {
    return crearFiltro(
        "CILanczosScaleTransform",
        {{clave::imagen, img}, {clave::escala, escala}, {clave::relacionAspecto, aspecto}});
}

// Columns alternating black and white, one pixel wide: the finest detail there is.
Imagen rayas(int ancho, int alto) {
    std::vector<P> p;
    for (int r = 0; r < alto; ++r)
        for (int x = 0; x < ancho; ++x)
            p.push_back(gris(x % 2 ? 255 : 0));
    return imagenDe(ancho, alto, p);
}

TEST(FiltroEscalaLanczos, ExtensionEscaladaYCasosLimite) {
    const Imagen img = imagenDe(1000, 750, std::vector<P>(750000, gris(7)));
    EXPECT_EQ(lanczos(img, 0.32).extension(), Rectangulo::de(0, 0, 320, 240));
    EXPECT_EQ(lanczos(img, 0.32, 2).extension(), Rectangulo::de(0, 0, 640, 240));
    // Corners rounded to whole pixels.
    EXPECT_EQ(lanczos(imagenDe(3, 3, std::vector<P>(9, gris(1)), 10, 5), 0.5).extension(),
              Rectangulo::de(5, 3, 2, 1)); // (5, 2.5, 1.5, 1.5) rounded
    EXPECT_TRUE(lanczos(img, 0).vacia());
    EXPECT_TRUE(lanczos(img, -1).vacia());
    EXPECT_TRUE(lanczos(img, NAN).vacia());
    EXPECT_TRUE(lanczos(Imagen(), 0.5).vacia());
    // An infinite input is scaled by a plain transform.
    EXPECT_FALSE(lanczos(img.sujetada(), 0.3).vacia());
}

// A flat colour stays exactly that colour (the four components are scaled as planes of
// their own, never converted); the finest stripes average to grey, where plain bilinear
// sampling at the same scale shows whatever columns it happens to hit.
TEST(FiltroEscalaLanczos, ReduceSinAliasNiCambiarColores) {
    ContextoRender ctx(2);
    const P color = rgba(100, 30, 60, 128);
    const Pixeles plano =
        render(ctx, lanczos(imagenDe(300, 200, std::vector<P>(60000, color)), 0.3), 0, 0, 90, 60);
    for (const P& p : plano.p)
        ASSERT_EQ(p, color);

    const Imagen r = rayas(1000, 40);
    const Pixeles l = render(ctx, lanczos(r, 0.32), 0, 0, 320, 12);
    const Pixeles b = render(ctx, r.escalada(0.32, 0.32), 0, 0, 320, 12);
    int minL = 255, maxL = 0, minB = 255, maxB = 0;
    for (int x = 4; x < 316; ++x) { // away from the repeated edges
        minL = std::min(minL, int(l.en(x, 6).g));
        maxL = std::max(maxL, int(l.en(x, 6).g));
        minB = std::min(minB, int(b.en(x, 6).g));
        maxB = std::max(maxB, int(b.en(x, 6).g));
    }
    EXPECT_GE(minL, 118);
    EXPECT_LE(maxL, 138);
    EXPECT_GT(maxB - minB, 100);
}

// Ringing at a hard edge never leaves a colour above its alpha; the edge lands where the
// scale puts it.
TEST(FiltroEscalaLanczos, BordeEnSuSitioYPremultiplicado) {
    ContextoRender ctx(1);
    std::vector<P> p;
    for (int r = 0; r < 20; ++r)
        for (int x = 0; x < 400; ++x)
            p.push_back(x < 200 ? rgba(255, 255, 255, 255) : rgba(0, 0, 0, 0));
    const Pixeles o = render(ctx, lanczos(imagenDe(400, 20, p), 0.25), 0, 0, 100, 5);
    for (const P& q : o.p)
        ASSERT_TRUE(q.r <= q.a && q.g <= q.a && q.b <= q.a) << ::testing::PrintToString(q);
    EXPECT_EQ(o.en(45, 2).a, 255);
    EXPECT_EQ(o.en(55, 2).a, 0);
    EXPECT_GT(o.en(49, 2).a, 128);
    EXPECT_LT(o.en(50, 2).a, 128);
}

// The input seen through a deformation, so that a render that evaluates it computes a map.
class Quieta : public Deformacion {
public:
    std::string clave() const override { return "quieta"; }
    void mapear(double x, double y, double& qx, double& qy) const override {
        qx = x;
        qy = y;
    }
    Rectangulo extension(const Rectangulo& e) const override { return e; }
};

// A picture is scaled once: a new recipe scaling the same input by the same factor, in
// another render context, uses the kept result without evaluating the input again.
TEST(FiltroEscalaLanczos, UnaImagenSeEscalaUnaVez) {
    const Imagen foto = deformar(rayas(200, 100), std::make_shared<Quieta>());
    ContextoRender primero(1);
    const Pixeles a = render(primero, lanczos(foto, 0.4), 0, 0, 80, 40);
    EXPECT_EQ(primero.mapasCalculados(), 1);
    ContextoRender segundo(1);
    EXPECT_EQ(render(segundo, lanczos(foto, 0.4), 0, 0, 80, 40), a);
    EXPECT_EQ(segundo.mapasCalculados(), 0);
    // Another factor is another scaling.
    render(segundo, lanczos(foto, 0.3), 0, 0, 60, 30);
    EXPECT_EQ(segundo.mapasCalculados(), 1);
}

TEST(FiltroEscalaLanczos, VariosHilosComoUno) {
    std::vector<P> p;
    for (int i = 0; i < 333 * 111; ++i)
        p.push_back(rgba(uint8_t(i * 7), uint8_t(i * 3), uint8_t(i), 255));
    // Two inputs of the same pixels, so that the second render scales again.
    ContextoRender uno(1), varios(3);
    EXPECT_EQ(render(uno, lanczos(imagenDe(333, 111, p), 0.37, 1.2), 0, 0, 148, 41),
              render(varios, lanczos(imagenDe(333, 111, p), 0.37, 1.2), 0, 0, 148, 41));
}

} // namespace
} // namespace tarvela::pruebas
