#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

class FiltrosTest : public testing::Test {
protected:
    ContextoRender ctx{1};
};

TEST_F(FiltrosTest, NombreDesconocidoDaLaImagenVacia) {
    const Imagen i = imagenDe(1, 1, {gris(10)});
    EXPECT_TRUE(crearFiltro("CINoExiste", {{clave::imagen, i}}).vacia());
    EXPECT_TRUE(crearFiltro("", {}).vacia());
    EXPECT_TRUE(crearFiltro("cicolormatrix", {{clave::imagen, i}}).vacia()); // exact names
    EXPECT_TRUE(aplicarFiltro(i, "CIHexagonalPixellateX").vacia());
    // A filter without its required image has no output either.
    for (const char* n :
         {"CIColorMatrix", "CIDissolveTransition", "CIGaussianBlur", "CIBloom", "CIPixellate"})
        EXPECT_TRUE(crearFiltro(n, {}).vacia()) << n;
    // Generators need no image.
    EXPECT_FALSE(crearFiltro("CIRadialGradient", {}).vacia());
    EXPECT_FALSE(crearFiltro("CILinearGradient", {}).vacia());
}

// The matrix acts on the unpremultiplied colour, as the platform's filter does: on a
// half-transparent pixel a bias adds bias·α, and scaling all four rows by a scales the
// premultiplied colour by a².
TEST_F(FiltrosTest, MatrizDeColorSobreElColorSinPremultiplicar) {
    const P opaco = rgba(200, 100, 50, 255), medio = rgba(100, 52, 24, 128);
    struct Caso {
        const char* nombre;
        P entrada;
        Parametros p;
        P esperado;
    };
    const Caso casos[] = {
        {"identidad", medio, {}, medio},
        {"ganancia y sesgo, opaco",
         opaco,
         {{"inputRVector", Vector(0.5, 0, 0, 0)},
          {"inputGVector", Vector(0, 0.5, 0, 0)},
          {"inputBVector", Vector(0, 0, 0.5, 0)},
          {"inputBiasVector", Vector(0.2, 0.2, 0.2, 0)}},
         rgba(151, 101, 76, 255)},
        {"sesgo por alfa",
         medio,
         {{"inputBiasVector", Vector(0.2, 0.2, 0.2, 0)}},
         rgba(126, 78, 50, 128)},
        {"las cuatro filas por un medio",
         medio,
         {{"inputRVector", Vector(0.5, 0, 0, 0)},
          {"inputGVector", Vector(0, 0.5, 0, 0)},
          {"inputBVector", Vector(0, 0, 0.5, 0)},
          {"inputAVector", Vector(0, 0, 0, 0.5)}},
         rgba(25, 13, 6, 64)},
        {"canales cruzados",
         opaco,
         {{"inputRVector", Vector(0, 0, 1, 0)}, {"inputBVector", Vector(1, 0, 0, 0)}},
         rgba(50, 100, 200, 255)},
        {"transparente con alfa de sesgo",
         transparente,
         {{"inputAVector", Vector(0, 0, 0, 0)}, {"inputBiasVector", Vector(0.2, 0.2, 0.2, 1)}},
         rgba(51, 51, 51, 255)},
        {"ganancia 2: limitado al guardar",
         gris(204),
         {{"inputRVector", Vector(2, 0, 0, 0)},
          {"inputGVector", Vector(0, 2, 0, 0)},
          {"inputBVector", Vector(0, 0, 2, 0)}},
         gris(255)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Parametros p = c.p;
        p.poner(clave::imagen, imagenDe(1, 1, {c.entrada}));
        const Imagen m = crearFiltro("CIColorMatrix", p);
        EXPECT_EQ(m.extension(), Rectangulo::de(0, 0, 1, 1));
        EXPECT_EQ(render(ctx, m, 0, 0, 1, 1).p[0], c.esperado);
    }
}

// The limits act on the unpremultiplied colour, then the colour is premultiplied again.
TEST_F(FiltrosTest, LimitarColorSobreElColorSinPremultiplicar) {
    struct Caso {
        const char* nombre;
        P entrada;
        Parametros p;
        P esperado;
    };
    const Caso casos[] = {
        {"por defecto no cambia nada", rgba(100, 52, 24, 128), {}, rgba(100, 52, 24, 128)},
        {"máximo del rojo",
         rgba(200, 100, 50, 255),
         {{"inputMaxComponents", Vector(0.5, 1, 1, 1)}},
         rgba(128, 100, 50, 255)},
        {"mínimo por alfa",
         rgba(0, 0, 0, 128),
         {{"inputMinComponents", Vector(0.5, 0.5, 0.5, 0)}},
         rgba(64, 64, 64, 128)},
        {"alfa limitado",
         gris(255),
         {{"inputMaxComponents", Vector(1, 1, 1, 0.5)}},
         rgba(128, 128, 128, 128)},
        {"transparente queda transparente", transparente, {}, transparente},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Parametros p = c.p;
        p.poner(clave::imagen, imagenDe(1, 1, {c.entrada}));
        const Imagen m = crearFiltro("CIColorClamp", p);
        EXPECT_EQ(m.extension(), Rectangulo::de(0, 0, 1, 1));
        EXPECT_EQ(render(ctx, m, 0, 0, 1, 1).p[0], c.esperado);
    }
    EXPECT_TRUE(crearFiltro("CIColorClamp", {}).vacia());
}

TEST_F(FiltrosTest, FundidoEntreDosImagenes) {
    const Imagen negro = imagenDe(1, 1, {gris(0)}), blanco = imagenDe(1, 1, {gris(255)});
    const auto fundido = [&](const Imagen& a, const Imagen& b, double t) {
        return crearFiltro("CIDissolveTransition",
                           {{clave::imagen, a}, {clave::destino, b}, {clave::tiempo, t}});
    };
    EXPECT_EQ(render(ctx, fundido(negro, blanco, 0.25), 0, 0, 1, 1).p[0], gris(64));
    EXPECT_EQ(render(ctx, fundido(negro, blanco, 0.5), 0, 0, 1, 1).p[0], gris(128));
    // Time limited to 0…1, not a number counting as 0.
    EXPECT_EQ(render(ctx, fundido(negro, blanco, 7), 0, 0, 1, 1).p[0], gris(255));
    EXPECT_EQ(render(ctx, fundido(negro, blanco, -1), 0, 0, 1, 1).p[0], gris(0));
    EXPECT_EQ(render(ctx, fundido(negro, blanco, std::nan("")), 0, 0, 1, 1).p[0], gris(0));
    // The extent is the union; each side fades with transparency where the other is absent.
    const Imagen lejos = imagenDe(1, 1, {gris(255)}, 2, 0);
    const Imagen f = fundido(blanco, lejos, 0.25);
    EXPECT_EQ(f.extension(), Rectangulo::de(0, 0, 3, 1));
    EXPECT_EQ(render(ctx, f, 0, 0, 3, 1),
              (Pixeles{3, 1, {rgba(191, 191, 191, 191), transparente, rgba(64, 64, 64, 64)}}));
    // An empty image is a transparent input; a missing one gives no output.
    EXPECT_EQ(render(ctx, fundido(blanco, Imagen(), 0.25), 0, 0, 1, 1).p[0],
              rgba(191, 191, 191, 191));
    EXPECT_TRUE(crearFiltro("CIDissolveTransition", {{clave::imagen, blanco}}).vacia());
}

TEST_F(FiltrosTest, GradienteRadial) {
    const auto radial = [](Vector c, double r0, double r1, ColorRGBA c0, ColorRGBA c1) {
        return crearFiltro("CIRadialGradient", {{clave::centro, c},
                                                {"inputRadius0", r0},
                                                {"inputRadius1", r1},
                                                {"inputColor0", c0},
                                                {"inputColor1", c1}});
    };
    // Centred on pixel (0, 0): distances 0, 1, 2, 3 along the row and 1 up.
    const Imagen g = radial({0.5, 0.5}, 0, 5, {1, 1, 1, 1}, {0, 0, 0, 0});
    EXPECT_TRUE(g.extension().esInfinito());
    const P w = rgba(255, 255, 255, 255);
    EXPECT_EQ(render(ctx, g, 0, 0, 4, 1),
              (Pixeles{4,
                       1,
                       {w, rgba(204, 204, 204, 204), rgba(153, 153, 153, 153),
                        rgba(102, 102, 102, 102)}}));
    EXPECT_EQ(render(ctx, g, 0, 1, 1, 1).p[0], rgba(204, 204, 204, 204));
    // The premultiplied colours are interpolated: from transparent black to white is white of
    // rising alpha.
    const Imagen sube = radial({0.5, 0.5}, 0, 5, {0, 0, 0, 0}, {1, 1, 1, 1});
    EXPECT_EQ(render(ctx, sube, 1, 0, 1, 1).p[0], rgba(51, 51, 51, 51));
    // Equal radii: a step at r0, the inside taking colour 0.
    const Imagen paso = radial({0.5, 0.5}, 2, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(render(ctx, paso, 0, 0, 4, 1),
              (Pixeles{4,
                       1,
                       {rgba(255, 0, 0, 255), rgba(255, 0, 0, 255), rgba(0, 0, 255, 255),
                        rgba(0, 0, 255, 255)}}));
    // Defaults: centre (150, 150), radii 5 and 100, white to black.
    const Imagen def = crearFiltro("CIRadialGradient", {});
    EXPECT_EQ(render(ctx, def, 149, 149, 1, 1).p[0], gris(255));
    EXPECT_EQ(render(ctx, def, 149, 260, 1, 1).p[0], gris(0));
}

TEST_F(FiltrosTest, GradienteLineal) {
    const auto lineal = [](Vector a, Vector b, ColorRGBA c0, ColorRGBA c1) {
        return crearFiltro(
            "CILinearGradient",
            {{"inputPoint0", a}, {"inputPoint1", b}, {"inputColor0", c0}, {"inputColor1", c1}});
    };
    // Along x from 0 to 4, limited beyond the points.
    const Imagen g = lineal({0, 0}, {4, 0}, {0, 0, 0, 1}, {1, 1, 1, 1});
    EXPECT_EQ(render(ctx, g, -1, 7, 6, 1),
              (Pixeles{6, 1, {gris(0), gris(32), gris(96), gris(159), gris(223), gris(255)}}));
    // The ramp the ripple shading uses: transparent at the bottom, white of alpha 0.06 on top.
    const Imagen s = lineal({0, 0}, {0, 64}, {1, 1, 1, 0}, {1, 1, 1, 0.06})
                         .recortada(Rectangulo::de(0, 0, 64, 64));
    const Pixeles px = render(ctx, s, 0, 0, 64, 64);
    EXPECT_EQ(px.en(10, 0), rgba(0, 0, 0, 0));
    EXPECT_EQ(px.en(10, 63), rgba(15, 15, 15, 15));
    // Coinciding points: colour 0 everywhere.
    EXPECT_EQ(render(ctx, lineal({3, 3}, {3, 3}, {1, 0, 0, 1}, {0, 0, 1, 1}), 0, 0, 1, 1).p[0],
              rgba(255, 0, 0, 255));
}

TEST_F(FiltrosTest, PixelarSobreUnaRejillaFijadaPorElCentro) {
    // A 4 × 3 picture, clamped as the engine passes it: blocks of 2 from (0, 0) take the mean
    // of the 2 × 2 pixels around their centres (the top row of blocks reaches the clamped top
    // row).
    const Imagen i = imagenDe(4, 3,
                              {gris(0), gris(40), gris(80), gris(120),   //
                               gris(4), gris(44), gris(84), gris(124),   //
                               gris(8), gris(48), gris(88), gris(128)}); //
    const auto pixelar = [&](Vector c, double s) {
        return crearFiltro("CIPixellate",
                           {{clave::imagen, i.sujetada()}, {clave::centro, c}, {clave::escala, s}});
    };
    const Pixeles b = render(ctx, pixelar({0, 0}, 2), 0, 0, 4, 3);
    const P m00 = gris(26), m10 = gris(106), m01 = gris(20), m11 = gris(100);
    EXPECT_EQ(b, (Pixeles{4, 3, {m01, m01, m11, m11, m00, m00, m10, m10, m00, m00, m10, m10}}));
    // Scale 1 with the centre on a whole pixel gives the picture back.
    EXPECT_EQ(render(ctx, pixelar({7, -2}, 1), 0, 0, 4, 3), render(ctx, i, 0, 0, 4, 3));
    // Moving the centre by one pixel moves the grid: block edges now at x = 1 and 3.
    const Pixeles m = render(ctx, pixelar({1, 0}, 2), 0, 0, 4, 1);
    EXPECT_EQ(m.p[1], m.p[2]);
    EXPECT_NE(m.p[0], m.p[1]);
    EXPECT_NE(m.p[2], m.p[3]);
    // Same extent as its input.
    EXPECT_EQ(crearFiltro("CIPixellate", {{clave::imagen, i}}).extension(), i.extension());
}

// The blur of a single white pixel, as floats: the kernel itself.
struct Nucleo {
    std::vector<double> alfa; // (2·m + 1)² values around the pixel, rows top first
    int m;
    double at(int dx, int dy) const { return alfa[std::size_t((m - dy) * (2 * m + 1) + (dx + m))]; }
};

Nucleo nucleo(ContextoRender& ctx, double sigma, int m) {
    const Imagen punto = imagenFlotante(1, 1, {1, 1, 1, 1});
    const Imagen b = crearFiltro("CIGaussianBlur", {{clave::imagen, punto}, {clave::radio, sigma}});
    const std::vector<float> f = renderFlotante(ctx, b, -m, -m, 2 * m + 1, 2 * m + 1);
    Nucleo k{std::vector<double>(std::size_t((2 * m + 1) * (2 * m + 1))), m};
    for (std::size_t i = 0; i < k.alfa.size(); ++i)
        k.alfa[i] = f[4 * i + 3];
    return k;
}

TEST_F(FiltrosTest, DesenfoqueGaussianoConLaVarianzaDeSigma) {
    for (double sigma : {0.5, 1.0, 2.5, 6.48, 10.0}) {
        SCOPED_TRACE(sigma);
        const int m = int(std::ceil(3 * sigma)) + 6;
        const Nucleo k = nucleo(ctx, sigma, m);
        double suma = 0, vx = 0, vy = 0, cx = 0, alcance = 0;
        for (int dy = -m; dy <= m; ++dy)
            for (int dx = -m; dx <= m; ++dx) {
                const double a = k.at(dx, dy);
                suma += a;
                cx += a * dx;
                vx += a * dx * dx;
                vy += a * dy * dy;
                if (a != 0)
                    alcance = std::max(alcance, double(std::max(std::abs(dx), std::abs(dy))));
            }
        EXPECT_NEAR(suma, 1, 1e-4);
        EXPECT_NEAR(cx, 0, 1e-4);
        EXPECT_NEAR(vx, sigma * sigma, 2e-3 * sigma * sigma);
        EXPECT_NEAR(vy, sigma * sigma, 2e-3 * sigma * sigma);
        // Separable and symmetric, reaching about 3σ.
        EXPECT_NEAR(k.at(2, 1), k.at(-2, -1), 1e-6);
        EXPECT_NEAR(k.at(1, 0) * k.at(0, 1), k.at(1, 1) * k.at(0, 0), 1e-6);
        EXPECT_LE(alcance, 3 * sigma + 3);
        EXPECT_GE(alcance, 2.5 * sigma);
        // Close to the true Gaussian along an axis: three boxes make a quadratic B-spline,
        // whose peak lies about 6 % below the Gaussian's of the same variance.
        const double pico = 1 / (std::sqrt(2 * M_PI) * sigma);
        const double centro = std::sqrt(k.at(0, 0));
        double peor = 0;
        for (int dx = -m; dx <= m; ++dx) {
            const double g = std::exp(-dx * dx / (2 * sigma * sigma)) * pico;
            peor = std::max(peor, std::abs(k.at(dx, 0) / centro - g));
        }
        EXPECT_LT(peor / std::min(pico, 1.0), 0.07);
    }
}

TEST_F(FiltrosTest, DesenfoqueGaussianoExtensionYCasosLimite) {
    const Imagen i = imagenDe(2, 2, {gris(200), gris(200), gris(200), gris(200)});
    const auto desenfoque = [](const Imagen& img, double r) {
        return crearFiltro("CIGaussianBlur", {{clave::imagen, img}, {clave::radio, r}});
    };
    // Radius 0 (or less, or not a number) is the input itself.
    EXPECT_EQ(desenfoque(i, 0), i);
    EXPECT_EQ(desenfoque(i, -3), i);
    EXPECT_EQ(desenfoque(i, std::nan("")), i);
    // A finite picture spreads over its reach (3(r + 1) for σ = 2: r = 1) and pulls in
    // transparency at its border.
    const Imagen b = desenfoque(i, 2);
    EXPECT_EQ(b.extension(), Rectangulo::de(-6, -6, 14, 14));
    const Pixeles px = render(ctx, b, -7, -7, 16, 16);
    EXPECT_EQ(px.en(-7, 0, -7, -7), transparente);
    EXPECT_LT(px.en(0, 0, -7, -7).a, 255);
    // A clamped uniform picture stays uniform: the weights sum to 1.
    const Pixeles u = render(
        ctx, desenfoque(imagenDe(1, 1, {rgba(200, 100, 50, 255)}).sujetada(), 7), 0, 0, 9, 5);
    for (const P& p : u.p)
        EXPECT_EQ(p, rgba(200, 100, 50, 255));
}

TEST_F(FiltrosTest, BloomAclaraSinSalirDeLaExtension) {
    const auto bloom = [](const Imagen& img, double r, double k) {
        return crearFiltro("CIBloom",
                           {{clave::imagen, img}, {clave::radio, r}, {clave::intensidad, k}});
    };
    // On a uniform (clamped) picture the blur is the picture: o = s + k·s − k·s².
    const Imagen u = imagenDe(1, 1, {rgba(102, 51, 0, 255)}).sujetada();
    const auto esperado = [](double s, double k) {
        return uint8_t(std::floor((s + k * s - k * s * s) * 255 + 0.5));
    };
    for (double k : {0.0, 0.5, 0.9}) {
        SCOPED_TRACE(k);
        const P p = render(ctx, bloom(u, 6, k), 3, 3, 1, 1).p[0];
        EXPECT_EQ(p, rgba(esperado(0.4, k), esperado(0.2, k), 0, 255));
    }
    // A finite picture keeps its extent: the glow stays inside.
    const Imagen punto =
        imagenDe(3, 3,
                 {transparente, transparente, transparente, transparente, gris(255), transparente,
                  transparente, transparente, transparente});
    const Imagen b = bloom(punto, 1, 1);
    EXPECT_EQ(b.extension(), punto.extension());
    const Pixeles px = render(ctx, b, -1, -1, 5, 5);
    EXPECT_EQ(px.en(-1, 1, -1, -1), transparente);
    EXPECT_GT(px.en(0, 1, -1, -1).a, 0);
    EXPECT_EQ(px.en(1, 1, -1, -1), gris(255));
    // An intensity above 1 keeps values above 1 for the filters that follow: here halved
    // again after a resampling that stores its input.
    const Imagen claro = imagenDe(1, 1, {gris(204)}).sujetada();
    const Imagen mitad = aplicarFiltro(bloom(claro, 3, 1.5).trasladada(0.25, 0), "CIColorMatrix",
                                       {{"inputRVector", Vector(0.5, 0, 0, 0)},
                                        {"inputGVector", Vector(0, 0.5, 0, 0)},
                                        {"inputBVector", Vector(0, 0, 0.5, 0)}});
    // 0.8 + 1.5·0.8 − 1.5·0.64 = 1.04, halved: 0.52.
    EXPECT_EQ(render(ctx, mitad, 2, 2, 1, 1).p[0], gris(133));
}

} // namespace
} // namespace tarvela::pruebas
