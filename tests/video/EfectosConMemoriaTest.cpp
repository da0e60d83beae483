// The four effects with memory over short sequences of frames, and the accumulator that keeps
// their feedback pictures.

#include "ImagenPrueba.h"

#include "video/ProcesadorVisual.h"
#include "video/UtilVideo.h"
#include "video/imagen/Acumulador.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

constexpr double nada = std::numeric_limits<double>::quiet_NaN();

Imagen uniforme(P p, Tamano t) {
    return imagenDe(int(t.ancho), int(t.alto), std::vector<P>(std::size_t(t.ancho * t.alto), p));
}

NivelesAudio golpe(bool g) {
    NivelesAudio n;
    n.golpe = g;
    return n;
}

TEST(EfectosConMemoria, SplashManchasNacenEnGolpesYVivenUnSegundoYMedio) {
    const Tamano t{160, 90};
    const Imagen i = uniforme(gris(90), t);
    ContextoRender ctx(1);
    ProcesadorVisual p(&ctx);
    const auto cuadro = [&](double tiempo, bool g) {
        return p.aplicar(i, EfectoVisual::splash, 1, 0.5, nada, golpe(g), tiempo, t);
    };
    // Without hits the plain picture.
    EXPECT_EQ(render(ctx, cuadro(0, false), 0, 0, 160, 90), render(ctx, i, 0, 0, 160, 90));
    EXPECT_TRUE(p.manchas().empty());
    // Seven hits within 1.4 s: six blobs remain, the oldest gone.
    for (int k = 1; k <= 7; ++k)
        cuadro(0.1 * k, true);
    ASSERT_EQ(p.manchas().size(), 6u);
    EXPECT_EQ(p.contador(), 7);
    EXPECT_DOUBLE_EQ(p.manchas().front().nacimiento, 0.2);
    EXPECT_DOUBLE_EQ(p.manchas().back().nacimiento, 0.7);
    // Each lives 1.4 s.
    cuadro(1.75, false);
    EXPECT_EQ(p.manchas().size(), 4u); // born at 0.2 and 0.3 are gone
    cuadro(2.2, false);
    EXPECT_TRUE(p.manchas().empty());
    // A blob born after the frame time (the clock went back) goes at once.
    cuadro(5, true);
    EXPECT_EQ(p.manchas().size(), 1u);
    cuadro(1, false);
    EXPECT_TRUE(p.manchas().empty());
    // Starting over forgets the blobs, not the count.
    cuadro(6, true);
    p.reiniciar();
    EXPECT_TRUE(p.manchas().empty());
    cuadro(7, true);
    EXPECT_EQ(p.contador(), 10);
}

// A blob on black, in its first frame: the paint in hard light over black keeps, per
// channel, o·max(0, 2c − 1) of the colour c at opacity o = 0.85.
TEST(EfectosConMemoria, SplashPinturaEnLuzFuerte) {
    const Tamano t{160, 90};
    const Imagen negro = uniforme(gris(0), t);
    ContextoRender ctx(2);
    ProcesadorVisual p(&ctx);
    const Imagen r = p.aplicar(negro, EfectoVisual::splash, 1, 0.5, nada, golpe(true), 3, t);
    ASSERT_EQ(p.manchas().size(), 1u);
    const recetas::Mancha& m = p.manchas().front();
    const ColorRGBA c = UtilVideo::hsb(m.tono, 0.85, 1);
    const P centro = render(ctx, r, int(m.x), int(m.y), 1, 1).p[0];
    EXPECT_NEAR(centro.r, 255 * 0.85 * std::max(0.0, 2 * c.r - 1), 1.01);
    EXPECT_NEAR(centro.g, 255 * 0.85 * std::max(0.0, 2 * c.g - 1), 1.01);
    EXPECT_NEAR(centro.b, 255 * 0.85 * std::max(0.0, 2 * c.b - 1), 1.01);
    EXPECT_EQ(centro.a, 255);
    // Far from every disc, black.
    EXPECT_EQ(render(ctx, r, int(m.x < 80 ? 155 : 2), int(m.y < 45 ? 85 : 2), 1, 1).p[0], gris(0));
}

// A white frame, then black ones: each frame keeps 0.55 + 0.38·p of the echo (0.74 at
// p = 0.5); a uniform picture hides the zoom.
TEST(EfectosConMemoria, EchoDecaeYReiniciarEmpiezaDeNuevo) {
    const Tamano t{32, 18};
    const Imagen blanco = uniforme(gris(255), t), negro = uniforme(gris(0), t);
    ContextoRender ctx(2);
    ProcesadorVisual p(&ctx);
    const auto cuadro = [&](const Imagen& i, double tiempo, Tamano tam) {
        return render(ctx, p.aplicar(i, EfectoVisual::echoAV, 1, 0.5, nada, {}, tiempo, tam), 3, 4,
                      1, 1)
            .p[0];
    };
    EXPECT_EQ(cuadro(blanco, 0, t), gris(255));
    double eco = 1;
    for (int k = 1; k <= 4; ++k) {
        eco *= 0.74;
        EXPECT_NEAR(cuadro(negro, k / 30.0, t).r, 255 * eco, 1.01) << k;
    }
    // Forgotten: the echo starts afresh from the current frame.
    p.reiniciar();
    EXPECT_EQ(cuadro(blanco, 1, t), gris(255));
    // A new frame size makes a new accumulator, also starting from the current frame.
    EXPECT_EQ(cuadro(negro, 2, {16, 9}), gris(0));
}

// A single bright frame leaves a glow that decays by 0.78 + 0.17·p every frame (0.865 at
// p = 0.5), shown at half strength; black stays black.
TEST(EfectosConMemoria, ReverbBrilloQueDecae) {
    const Tamano t{32, 18};
    const Imagen blanco = uniforme(gris(255), t), negro = uniforme(gris(0), t);
    ContextoRender ctx(2);
    ProcesadorVisual p(&ctx);
    const auto cuadro = [&](const Imagen& i, double tiempo) {
        return render(ctx, p.aplicar(i, EfectoVisual::reverbAV, 1, 0.5, nada, {}, tiempo, t), 5, 5,
                      1, 1)
            .p[0];
    };
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(cuadro(negro, k), gris(0));
    EXPECT_EQ(cuadro(blanco, 3), gris(255));
    double cola = 1;
    for (int k = 4; k < 8; ++k) {
        cola *= 0.865;
        EXPECT_NEAR(cuadro(negro, k).r, 255 * 0.5 * cola, 1.01) << k;
    }
}

// Grid EQ on a white picture, in silence with no beat position (pulse 1): 3 × 3 copies in
// black frames, the bottom row lit 0.45 by the pulse, the rest at 12 %.
TEST(EfectosConMemoria, GridEQCeldasYMarcos) {
    const Tamano t{90, 60};
    ContextoRender ctx(2);
    ProcesadorVisual p(&ctx);
    const Pixeles o =
        render(ctx, p.aplicar(uniforme(gris(255), t), EfectoVisual::gridEQ, 1, 0, nada, {}, 0, t),
               0, 0, 90, 60);
    recetas::ParametrosGridEQ g;
    g.n = 3;
    g.celdas = {0.45, 0.45, 0.45};
    const std::vector<uint8_t> m = recetas::mascaraGridEQ(g);
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << s << "," << i);
            const uint8_t* c = &m[std::size_t(((2 - i) * 3 + s) * 4)];
            EXPECT_EQ(o.en(30 * s + 15, 20 * i + 10), rgba(c[0], c[1], c[2], 255));
            EXPECT_EQ(o.en(30 * s, 20 * i + 10), gris(0)); // the black frame
            EXPECT_EQ(o.en(30 * s + 15, 20 * i), gris(0));
        }
    EXPECT_NEAR(o.en(15, 50).r, 0.12 * 255, 1);
    // The smoothed bands light their column: a loud low band fills column 0.
    NivelesAudio fuerte;
    fuerte.espectro[2] = 1;
    const Pixeles f = render(
        ctx, p.aplicar(uniforme(gris(255), t), EfectoVisual::gridEQ, 1, 0, nada, fuerte, 0.1, t), 0,
        0, 90, 60);
    EXPECT_EQ(f.en(15, 50).r, 255);
    EXPECT_LT(f.en(45, 50).r, 40);
}

// A picture taken from an accumulator stays as it was while the accumulator goes on.
TEST(EfectosConMemoria, AcumuladorNoPisaImagenesAunEnUso) {
    ContextoRender ctx(1);
    Acumulador a(Rectangulo::de(0, 0, 4, 3));
    EXPECT_TRUE(a.imagen().vacia());
    ASSERT_TRUE(a.poner(uniforme(gris(200), {4, 3}), ctx));
    const Imagen vieja = a.imagen();
    for (uint8_t v : {10, 20, 30, 40})
        ASSERT_TRUE(a.poner(uniforme(gris(v), {4, 3}), ctx));
    EXPECT_EQ(render(ctx, vieja, 0, 0, 4, 3).p[0], gris(200));
    EXPECT_EQ(render(ctx, a.imagen(), 0, 0, 4, 3).p[0], gris(40));
    EXPECT_EQ(a.imagen().extension(), Rectangulo::de(0, 0, 4, 3));
    // A recipe may read the accumulator's own picture; values beyond 1 are kept.
    ASSERT_TRUE(a.poner(UtilVideo::matriz(a.imagen(), 8, 0), ctx));
    EXPECT_NEAR(renderFlotante(ctx, a.imagen(), 0, 0, 1, 1)[0], 8 * 40 / 255.0, 1e-5);
    Acumulador vacio(Rectangulo::vacio());
    EXPECT_FALSE(vacio.poner(uniforme(gris(1), {1, 1}), ctx));
}

} // namespace
} // namespace tarvela::pruebas
