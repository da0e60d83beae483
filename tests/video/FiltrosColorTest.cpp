#include "ImagenPrueba.h"

#include "video/UtilVideo.h"
#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

class FiltrosColorTest : public testing::Test {
protected:
    P uno(const char* filtro, P entrada, Parametros p = {}) {
        p.poner(clave::imagen, imagenDe(1, 1, {entrada}));
        const Imagen i = crearFiltro(filtro, p);
        EXPECT_EQ(i.extension(), Rectangulo::de(0, 0, 1, 1)) << filtro;
        return render(ctx, i, 0, 0, 1, 1).p[0];
    }
    ContextoRender ctx{1};
};

uint8_t a8(double v) {
    return uint8_t(std::floor(std::clamp(v, 0.0, 1.0) * 255 + 0.5));
}

TEST_F(FiltrosColorTest, InvertirSobreElColorSinPremultiplicar) {
    EXPECT_EQ(uno("CIColorInvert", rgba(200, 100, 50, 255)), rgba(55, 155, 205, 255));
    // Unpremultiplied (0.78, 0.41, 0.19) inverted and premultiplied again: α − c.
    EXPECT_EQ(uno("CIColorInvert", rgba(100, 52, 24, 128)), rgba(28, 76, 104, 128));
    EXPECT_EQ(uno("CIColorInvert", transparente), transparente);
    // Twice is the picture again.
    const Imagen i = imagenDe(1, 1, {rgba(100, 52, 24, 128)});
    EXPECT_EQ(
        render(ctx, aplicarFiltro(aplicarFiltro(i, "CIColorInvert"), "CIColorInvert"), 0, 0, 1, 1)
            .p[0],
        rgba(100, 52, 24, 128));
}

TEST_F(FiltrosColorTest, TonoGiraElCuboAlrededorDelGris) {
    const auto tono = [&](P p, double a) { return uno("CIHueAdjust", p, {{clave::angulo, a}}); };
    // 120° sends red to green and green to blue; a positive angle moves red towards green.
    EXPECT_EQ(tono(rgba(255, 0, 0, 255), 2 * M_PI / 3), rgba(0, 255, 0, 255));
    EXPECT_EQ(tono(rgba(0, 255, 0, 255), 2 * M_PI / 3), rgba(0, 0, 255, 255));
    const P medio = tono(rgba(255, 0, 0, 255), 0.3);
    EXPECT_GT(medio.g, medio.b);
    // Greys stay; a full turn and no turn are the identity; alpha is kept.
    for (double a : {0.0, 1.0, 2 * M_PI, -2.0}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(tono(gris(128), a), gris(128));
    }
    EXPECT_EQ(tono(rgba(200, 100, 50, 255), 2 * M_PI), rgba(200, 100, 50, 255));
    EXPECT_EQ(tono(rgba(100, 0, 0, 128), 2 * M_PI / 3), rgba(0, 100, 0, 128));
    EXPECT_EQ(uno("CIHueAdjust", rgba(10, 20, 30, 255)), rgba(10, 20, 30, 255)); // default 0
}

TEST_F(FiltrosColorTest, ControlesSaturacionBrilloContrasteEnEseOrden) {
    // Reference on the unpremultiplied colour, in the documented order.
    const auto referencia = [](P p, double s, double b, double k) {
        const double a = p.a / 255.0;
        const double c[3] = {p.r / 255.0 / a, p.g / 255.0 / a, p.b / 255.0 / a};
        const double l = 0.2125 * c[0] + 0.7154 * c[1] + 0.0721 * c[2];
        uint8_t o[3];
        for (int i = 0; i < 3; ++i)
            o[i] = a8(((l + s * (c[i] - l) + b - 0.5) * k + 0.5) * a);
        return rgba(o[0], o[1], o[2], p.a);
    };
    struct Caso {
        P entrada;
        double s, b, k;
    };
    const Caso casos[] = {
        {rgba(255, 0, 0, 255), 0, 0.1, 2},       // grey 0.2125, +0.1, contrast 2: 0.125
        {rgba(255, 0, 0, 255), 0, 0, 1},         // the grey picture
        {rgba(200, 100, 50, 255), 1.3, 0, 1.15}, // Crush AV
        {rgba(200, 100, 50, 255), 1.6, 0, 1},    // Edges
        {rgba(100, 52, 24, 128), 1.3, 0, 1.15},  // half transparent
        {gris(191), 1, 0, 2},                    // contrast: 0.75 → 1
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.entrada) + " s=" + std::to_string(c.s) +
                     " b=" + std::to_string(c.b) + " k=" + std::to_string(c.k));
        const P o = uno("CIColorControls", c.entrada,
                        {{clave::saturacion, c.s}, {clave::brillo, c.b}, {clave::contraste, c.k}});
        const P e = referencia(c.entrada, c.s, c.b, c.k);
        EXPECT_NEAR(o.r, e.r, 1);
        EXPECT_NEAR(o.g, e.g, 1);
        EXPECT_NEAR(o.b, e.b, 1);
        EXPECT_EQ(o.a, e.a);
    }
    EXPECT_EQ(uno("CIColorControls", rgba(255, 0, 0, 255),
                  {{clave::saturacion, 0.0}, {clave::brillo, 0.1}, {clave::contraste, 2.0}}),
              gris(32));
    // The defaults give the picture itself.
    const Imagen i = imagenDe(1, 1, {gris(9)});
    EXPECT_EQ(aplicarFiltro(i, "CIColorControls"), i);
    // Values beyond 1 survive for the filters that follow (a contrast of 2, then halved).
    const Imagen k =
        aplicarFiltro(imagenDe(1, 1, {gris(230)}), "CIColorControls", {{clave::contraste, 2.0}});
    const std::vector<float> f = renderFlotante(ctx, k, 0, 0, 1, 1);
    EXPECT_NEAR(f[0], (230 / 255.0 - 0.5) * 2 + 0.5, 1e-5);
}

TEST_F(FiltrosColorTest, PosterizarEnNivelesIgualesConMediosHaciaArriba) {
    const auto post = [&](P p, double l) {
        return uno("CIColorPosterize", p, {{"inputLevels", l}});
    };
    struct Caso {
        P entrada;
        double niveles;
        P esperado;
    };
    const Caso casos[] = {
        {gris(128), 2, gris(255)},                      // 0.502 rounds up
        {gris(127), 2, gris(0)},                        // 0.498 rounds down
        {gris(77), 6, gris(102)},                       // 0.302·5 = 1.51 → 2/5
        {gris(76), 6, gris(51)},                        // 0.298·5 = 1.49 → 1/5
        {gris(204), 2.5, gris(170)},                    // 0.8·1.5 = 1.2 → 1/1.5
        {gris(255), 2.5, gris(255)},                    // 1.5 → 2/1.5, limited to 1
        {gris(77), 1, gris(0)},                         // fewer than 2 levels count as 2
        {rgba(80, 0, 0, 128), 2, rgba(128, 0, 0, 128)}, // on the unpremultiplied colour
        {transparente, 4, transparente},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.entrada) + " " + std::to_string(c.niveles));
        EXPECT_EQ(post(c.entrada, c.niveles), c.esperado);
    }
    EXPECT_EQ(uno("CIColorPosterize", gris(77)), gris(102)); // default 6
}

TEST_F(FiltrosColorTest, SinImagenNoHaySalida) {
    for (const char* n : {"CIColorInvert", "CIHueAdjust", "CIColorControls", "CIColorPosterize"})
        EXPECT_TRUE(crearFiltro(n, {}).vacia()) << n;
}

// A chain of linear colour operations folds into one, with the same pixels as applying them
// one by one (within the float rounding of the product).
TEST_F(FiltrosColorTest, LasOperacionesLinealesEncadenadasSeFunden) {
    std::vector<P> v;
    for (int i = 0; i < 64; ++i)
        v.push_back(rgba(uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t((i * 37) % 256), 255));
    const Imagen i = imagenDe(8, 8, v);
    const Imagen cadena = UtilVideo::matriz(
        aplicarFiltro(
            aplicarFiltro(aplicarFiltro(i, "CIColorInvert"), "CIHueAdjust", {{clave::angulo, 2.0}}),
            "CIColorControls", {{clave::saturacion, 1.3}, {clave::contraste, 1.15}}),
        1.2, 0.05);
    ContextoRender paso(1);
    paso.ponerOpciones({.sinFusion = true});
    const std::vector<float> a = renderFlotante(ctx, cadena, 0, 0, 8, 8);
    // Step by step: each stored as floats, as a reference.
    const Imagen i1 = paso.fijar(aplicarFiltro(i, "CIColorInvert"), Rectangulo::de(0, 0, 8, 8));
    const Imagen i2 = paso.fijar(aplicarFiltro(i1, "CIHueAdjust", {{clave::angulo, 2.0}}),
                                 Rectangulo::de(0, 0, 8, 8));
    const Imagen i3 = paso.fijar(
        aplicarFiltro(i2, "CIColorControls", {{clave::saturacion, 1.3}, {clave::contraste, 1.15}}),
        Rectangulo::de(0, 0, 8, 8));
    const std::vector<float> b = renderFlotante(paso, UtilVideo::matriz(i3, 1.2, 0.05), 0, 0, 8, 8);
    for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_NEAR(a[k], b[k], 1e-5) << k;
}

} // namespace
} // namespace tarvela::pruebas
