#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

class FiltrosComposicionTest : public testing::Test {
protected:
    Imagen componer(const char* filtro, const Imagen& s, const Imagen& d) {
        return crearFiltro(filtro, {{clave::imagen, s}, {clave::fondo, d}});
    }
    P uno(const char* filtro, P s, P d) {
        return render(ctx, componer(filtro, imagenDe(1, 1, {s}), imagenDe(1, 1, {d})), 0, 0, 1, 1)
            .p[0];
    }
    ContextoRender ctx{1};
};

// Each mode on a few pixel pairs: source s (inputImage) over background d.
TEST_F(FiltrosComposicionTest, ModosPixelAPixel) {
    struct Caso {
        const char* filtro;
        P s, d, esperado;
    };
    const Caso casos[] = {
        // Multiply: every component, alpha included.
        {"CIMultiplyCompositing", rgba(255, 128, 0, 255), gris(128), rgba(128, 64, 0, 255)},
        {"CIMultiplyCompositing", rgba(128, 128, 128, 128), gris(128), rgba(64, 64, 64, 128)},
        {"CIMultiplyCompositing", transparente, gris(200), transparente},
        // Maximum: every component, alpha included.
        {"CIMaximumCompositing", rgba(255, 0, 0, 255), rgba(0, 255, 0, 255),
         rgba(255, 255, 0, 255)},
        {"CIMaximumCompositing", rgba(100, 0, 0, 128), rgba(0, 50, 0, 64), rgba(100, 50, 0, 128)},
        // Screen: s + d − s·d.
        {"CIScreenBlendMode", gris(128), gris(128), gris(192)},
        {"CIScreenBlendMode", transparente, rgba(10, 20, 30, 255), rgba(10, 20, 30, 255)},
        {"CIScreenBlendMode", rgba(0, 0, 0, 128), gris(100), rgba(100, 100, 100, 255)},
        // Lighten: the lighter colour; half-transparent source over an opaque background.
        {"CILightenBlendMode", rgba(200, 50, 100, 255), rgba(100, 150, 100, 255),
         rgba(200, 150, 100, 255)},
        {"CILightenBlendMode", rgba(100, 0, 0, 128), rgba(0, 200, 0, 255), rgba(100, 200, 0, 255)},
        {"CILightenBlendMode", transparente, rgba(10, 20, 30, 255), rgba(10, 20, 30, 255)},
        // Hard light: the source decides; multiply below ½, screen above.
        {"CIHardLightBlendMode", gris(64), gris(128), gris(64)},   // 0.5·2·0.25
        {"CIHardLightBlendMode", gris(191), gris(128), gris(191)}, // 0.5 + 0.5 − 0.25
        {"CIHardLightBlendMode", gris(255), gris(0), gris(255)},
        {"CIHardLightBlendMode", gris(0), gris(255), gris(0)},
        {"CIHardLightBlendMode", transparente, rgba(10, 20, 30, 255), rgba(10, 20, 30, 255)},
        {"CIHardLightBlendMode", rgba(10, 20, 30, 255), transparente, rgba(10, 20, 30, 255)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.filtro) + " " + testing::PrintToString(c.s) + " " +
                     testing::PrintToString(c.d));
        const P o = uno(c.filtro, c.s, c.d);
        EXPECT_NEAR(o.r, c.esperado.r, 1);
        EXPECT_NEAR(o.g, c.esperado.g, 1);
        EXPECT_NEAR(o.b, c.esperado.b, 1);
        EXPECT_NEAR(o.a, c.esperado.a, 1);
    }
}

// A half-transparent paint in hard light follows the separable formula (alphas 0.5 and 1).
TEST_F(FiltrosComposicionTest, LuzFuerteConAlfa) {
    const double as = 128 / 255.0, S = 96 / 255.0, D = 100 / 255.0; // Cs = 0.75: screen
    const double cs = S / as, cd = D, b = cd + (2 * cs - 1) - cd * (2 * cs - 1);
    const double o = S * 0 + D * (1 - as) + as * 1 * b;
    const P p = uno("CIHardLightBlendMode", rgba(96, 96, 96, 128), gris(100));
    EXPECT_NEAR(p.r, o * 255, 0.51);
    EXPECT_EQ(p.a, 255);
}

// Extents are the union of the inputs'; where the source is absent the blend modes give the
// background back exactly, also when the source covers only part of it.
TEST_F(FiltrosComposicionTest, ExtensionYFondoIntacto) {
    std::vector<P> v;
    for (int i = 0; i < 6 * 4; ++i)
        v.push_back(rgba(uint8_t(i * 10), uint8_t(200 - i * 7), uint8_t(i * 3), 255));
    const Imagen fondo = imagenDe(6, 4, v);
    const Imagen pincel = imagenDe(2, 1, {gris(200), rgba(0, 0, 100, 128)}, 3, 2);
    for (const char* f : {"CIScreenBlendMode", "CILightenBlendMode", "CIHardLightBlendMode"}) {
        SCOPED_TRACE(f);
        const Imagen c = componer(f, pincel, fondo);
        EXPECT_EQ(c.extension(), Rectangulo::de(0, 0, 6, 4));
        const Pixeles px = render(ctx, c, 0, 0, 6, 4), base = render(ctx, fondo, 0, 0, 6, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                if (y != 2 || x < 3 || x > 4) {
                    EXPECT_EQ(px.en(x, y), base.en(x, y)) << x << "," << y;
                }
            }
        EXPECT_NE(px.en(3, 2), base.en(3, 2));
    }
    // Multiply shows nothing outside the intersection.
    const Imagen m = componer("CIMultiplyCompositing", pincel, fondo);
    EXPECT_EQ(m.extension(), Rectangulo::de(0, 0, 6, 4));
    EXPECT_EQ(render(ctx, m, 0, 0, 6, 4).en(1, 1), transparente);
    EXPECT_TRUE(componer("CIMultiplyCompositing", pincel, imagenDe(1, 1, {gris(9)})).vacia());
    // Maximum: the union.
    EXPECT_EQ(componer("CIMaximumCompositing", pincel, imagenDe(1, 1, {gris(9)})).extension(),
              Rectangulo::de(0, 0, 5, 3));
}

TEST_F(FiltrosComposicionTest, EntradasQueFaltanOVacias) {
    const Imagen i = imagenDe(1, 1, {gris(100)});
    for (const char* f : {"CIMultiplyCompositing", "CIMaximumCompositing", "CIScreenBlendMode",
                          "CILightenBlendMode", "CIHardLightBlendMode"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(crearFiltro(f, {{clave::imagen, i}}).vacia());
        EXPECT_TRUE(crearFiltro(f, {{clave::fondo, i}}).vacia());
    }
    // An empty picture is transparent.
    EXPECT_EQ(componer("CIScreenBlendMode", Imagen(), i), i);
    EXPECT_EQ(componer("CIHardLightBlendMode", i, Imagen()), i);
    EXPECT_EQ(componer("CIMaximumCompositing", Imagen(), i), i);
    EXPECT_TRUE(componer("CIMultiplyCompositing", Imagen(), i).vacia());
}

} // namespace
} // namespace tarvela::pruebas
