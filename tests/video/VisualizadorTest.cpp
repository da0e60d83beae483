#include "ImagenPrueba.h"

#include "video/UtilVideo.h"
#include "video/Visualizador.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
const Tamano tam{640, 360};
const ColorRGBA azul{0.2, 0.5, 1, 1};

NivelesAudio silencio() {
    return {};
}
NivelesAudio golpe(float graves = 0) {
    NivelesAudio n;
    n.golpe = true;
    n.graves = graves;
    return n;
}

// Opacity of canvas pixel (i, j), y up.
int alfa(const Visualizador& v, int i, int j) {
    return qAlpha(v.lienzo().pixel(i, v.lienzo().height() - 1 - j));
}

// The time step, read from the Cube's turn: with silence and no hits it grows by 0.5·dt.
TEST(Visualizador, PasoDeTiempo) {
    struct Caso {
        const char* nombre;
        double siguiente; // tiempo of the second frame, after 100
        double dt;
    };
    const Caso casos[] = {{"normal", 100.05, 0.05},
                          {"más de 0,1 s", 100.5, 0.1},
                          {"hacia atrás", 99, 0},
                          {"igual", 100, 0}};
    for (const Caso& c : casos) {
        Visualizador v;
        v.imagen(Visualizacion::cube, tam, silencio(), nan, 100, azul);
        const double primero = v.estado().giro;
        EXPECT_NEAR(primero, 0.5 / 30, 1e-12) << "the first frame counts 1/30 s";
        v.imagen(Visualizacion::cube, tam, silencio(), nan, c.siguiente, azul);
        EXPECT_NEAR(v.estado().giro - primero, 0.5 * c.dt, 1e-12) << c.nombre;
    }
}

// A hit is a whole beat crossed by playing, or the engine's trigger; a seek of two beats or
// more, or no beat position at all, gives none by itself.
TEST(Visualizador, GolpesDeBeat) {
    struct Caso {
        const char* nombre;
        double antes, ahora;
        bool disparo;
        bool golpe;
    };
    const Caso casos[] = {
        {"cruza un beat", 7.9, 8.1, false, true},
        {"dentro del beat", 7.2, 7.9, false, false},
        {"salto hacia delante", 7.9, 12.3, false, false},
        {"salto con disparo", 7.9, 12.3, true, true},
        {"hacia atrás cruzando", 8.1, 7.9, false, true},
        {"sin posición", nan, nan, false, false},
        {"sin posición con disparo", nan, nan, true, true},
        {"primera posición", nan, 8.1, false, false},
    };
    for (const Caso& c : casos) {
        Visualizador v;
        v.imagen(Visualizacion::halos, tam, silencio(), c.antes, 100, azul);
        NivelesAudio n;
        n.golpe = c.disparo;
        v.imagen(Visualizacion::halos, tam, n, c.ahora, 100.1, azul);
        EXPECT_EQ(v.estado().ultimoGolpe == 100.1, c.golpe) << c.nombre;
        EXPECT_EQ(v.estado().halos.size(), c.golpe ? 1u : 0u) << c.nombre;
    }
    // A NaN position leaves the last one: crossing is judged against the last real one.
    Visualizador v;
    v.imagen(Visualizacion::halos, tam, silencio(), 7.9, 100, azul);
    v.imagen(Visualizacion::halos, tam, silencio(), nan, 100.1, azul);
    EXPECT_EQ(v.estado().ultimoBeat, 7.9);
    v.imagen(Visualizacion::halos, tam, silencio(), 8.05, 100.2, azul);
    EXPECT_EQ(v.estado().ultimoGolpe, 100.2);
}

// With silence the bands and levels decay by exp(−6) a second and the peaks fall by 0.45 a
// second until they meet the bands; a short or broken spectrum counts as silent.
TEST(Visualizador, CaidaDeBandasPicosYNiveles) {
    Visualizador v;
    NivelesAudio n;
    n.espectro.assign(32, 1.0f);
    n.espectro[3] = 7;   // limited to 1
    n.espectro[4] = NAN; // counts as 0
    n.graves = n.medios = n.agudos = n.total = 1;
    v.imagen(Visualizacion::levels, tam, n, nan, 100, azul);
    EXPECT_EQ(v.estado().bandas[3], 1);
    EXPECT_EQ(v.estado().bandas[4], 0);
    NivelesAudio corto;
    corto.espectro.assign(3, 0.0f);
    for (int k = 1; k <= 30; ++k)
        v.imagen(Visualizacion::levels, tam, corto, nan, 100 + k / 30.0, azul);
    const auto& e = v.estado();
    EXPECT_NEAR(e.bandas[0], std::exp(-6.0), 1e-9);
    EXPECT_NEAR(e.bandas[31], std::exp(-6.0), 1e-9);
    EXPECT_NEAR(e.picos[0], 1 - 0.45, 1e-9);
    EXPECT_NEAR(e.graves, std::exp(-6.0), 1e-9);
    EXPECT_NEAR(e.total, std::exp(-6.0), 1e-9);
    for (int k = 31; k <= 90; ++k)
        v.imagen(Visualizacion::levels, tam, corto, nan, 100 + k / 30.0, azul);
    EXPECT_EQ(v.estado().picos[0], v.estado().bandas[0]); // met after 2.2 s
}

TEST(Visualizador, NacimientosYLimiteDeParticulas) {
    Visualizador v;
    // Silence, no hits: four a frame, five numbers each.
    for (int k = 0; k < 3; ++k)
        v.imagen(Visualizacion::particles, tam, silencio(), nan, 100 + k / 30.0, azul);
    EXPECT_EQ(v.estado().particulas.size(), 12u);
    EXPECT_EQ(v.estado().semilla, 1 + 5 * 12);

    // A hit with the lows at full: 250 + 180 more, besides the steady four.
    Visualizador w;
    w.imagen(Visualizacion::particles, tam, golpe(1), nan, 100, azul);
    EXPECT_EQ(w.estado().particulas.size(), 434u);
    // Hits every frame: never more than 2,500, and the skipped ones draw no numbers.
    for (int k = 1; k < 8; ++k)
        w.imagen(Visualizacion::particles, tam, golpe(1), nan, 100 + k / 30.0, azul);
    EXPECT_EQ(w.estado().particulas.size(), Visualizador::maxParticulas);
    EXPECT_EQ(w.estado().semilla, 1 + 5 * 2500);

    // Each lives 1 to 2.6 s: 2.7 s after a burst none of it is left.
    Visualizador x;
    x.imagen(Visualizacion::particles, tam, golpe(1), nan, 100, azul);
    for (int k = 1; k <= 81; ++k)
        x.imagen(Visualizacion::particles, tam, silencio(), nan, 100 + k / 30.0, azul);
    EXPECT_LT(x.estado().particulas.size(), 4u * 81);
    for (const auto& p : x.estado().particulas)
        EXPECT_LT(p.vida, 2.6);
}

// A halo is born on a hit, drawn until 2.5 s later and gone in the first frame after; its
// ring grows by 0.45·H a second.
TEST(Visualizador, VidaYCrecimientoDeLosHalos) {
    Visualizador v;
    v.imagen(Visualizacion::halos, tam, golpe(0.5), nan, 100, azul);
    ASSERT_EQ(v.estado().halos.size(), 1u);
    const auto h = v.estado().halos[0];
    EXPECT_EQ(h.nacimiento, 100);
    EXPECT_DOUBLE_EQ(h.fuerza, 0.6 + 0.4 * 0.5);
    const double tono = UtilVideo::aHSB(azul).h;
    EXPECT_DOUBLE_EQ(h.tono, tono + 0.2 * UtilVideo::hash(2) - 0.1);
    // At one second the ring is at 0.55·H = 198 pixels from the centre (320, 180): the
    // brightest pixel of the row to the right, beyond the spectrum rings.
    for (int k = 1; k <= 30; ++k)
        v.imagen(Visualizacion::halos, tam, silencio(), nan, 100 + k / 30.0, azul);
    int mejor = 0;
    for (int i = 500; i < 560; ++i)
        if (alfa(v, i, 180) > alfa(v, mejor, 180)) mejor = i;
    EXPECT_TRUE(mejor == 517 || mejor == 518) << mejor; // the ring spans 516.6…519.4
    v.imagen(Visualizacion::halos, tam, silencio(), nan, 102.5, azul);
    EXPECT_EQ(v.estado().halos.size(), 1u);
    v.imagen(Visualizacion::halos, tam, silencio(), nan, 102.5 + 1 / 30.0, azul);
    EXPECT_TRUE(v.estado().halos.empty());
    // Hits in every frame: one new halo a frame at most.
    Visualizador w;
    for (int k = 0; k < 10; ++k)
        w.imagen(Visualizacion::halos, tam, golpe(), nan, 100 + k / 30.0, azul);
    EXPECT_EQ(w.estado().halos.size(), 10u);
}

// The bars of Levels, on the canvas: a band at full is a bar from 0.34·H up to 0.9·H with
// its peak 0.008·H above it; a silent band is a bar of 0.006·H with its peak above it.
TEST(Visualizador, GeometriaDeNiveles) {
    Visualizador v;
    NivelesAudio n;
    n.espectro[0] = 1;
    v.imagen(Visualizacion::levels, tam, n, nan, 100, azul);
    // Band 0 spans x 46.69…60.11, band 1 x 63.89…77.31 (margin 44.8, slot 17.2).
    EXPECT_EQ(alfa(v, 53, 200), 255); // inside the full bar (122.4…324)
    EXPECT_EQ(alfa(v, 53, 323), 255);
    EXPECT_EQ(alfa(v, 53, 325), 0);   // between the bar and its peak
    EXPECT_EQ(alfa(v, 53, 327), 242); // the peak (326.88…329.04), opacity 0.95
    EXPECT_EQ(alfa(v, 53, 330), 0);
    EXPECT_EQ(alfa(v, 45, 200), 0);   // the margin
    EXPECT_EQ(alfa(v, 62, 200), 0);   // the gap between bars
    EXPECT_EQ(alfa(v, 70, 123), 255); // the silent band's bar (122.4…124.56)
    EXPECT_EQ(alfa(v, 70, 125), 0);
    EXPECT_EQ(alfa(v, 70, 128), 242); // its peak (127.44…129.6)
    EXPECT_EQ(alfa(v, 70, 200), 0);
}

// A new kind starts from an empty canvas and without particles or halos; the turn and the
// counter carry over.
TEST(Visualizador, CambioDeTipoVaciaElLienzo) {
    // Pixels drawn farther than 0.5·H from the centre, where Halos without hits draws nothing.
    const auto fuera = [](const Visualizador& v) {
        int n = 0;
        for (int j = 0; j < 360; ++j)
            for (int i = 0; i < 640; ++i)
                if (std::hypot(i + 0.5 - 320, j + 0.5 - 180) > 180 && alfa(v, i, j) > 0) ++n;
        return n;
    };
    Visualizador v;
    for (int k = 0; k < 30; ++k)
        v.imagen(Visualizacion::particles, tam, golpe(1), nan, 100 + k / 30.0, azul);
    EXPECT_GT(fuera(v), 100);
    v.imagen(Visualizacion::halos, tam, silencio(), nan, 101, azul);
    EXPECT_TRUE(v.estado().particulas.empty());
    EXPECT_EQ(fuera(v), 0);
    v.imagen(Visualizacion::particles, tam, silencio(), nan, 101 + 1 / 30.0, azul);
    EXPECT_EQ(v.estado().particulas.size(), 4u); // back again, from nothing

    Visualizador w;
    w.imagen(Visualizacion::cube, tam, silencio(), nan, 100, azul);
    w.imagen(Visualizacion::halos, tam, golpe(), nan, 100.1, azul);
    const double giro = w.estado().giro;
    const int64_t semilla = w.estado().semilla;
    EXPECT_EQ(semilla, 2);
    w.imagen(Visualizacion::triangles, tam, silencio(), nan, 100.1, azul); // no time passes
    EXPECT_EQ(w.estado().giro, giro);
    EXPECT_EQ(w.estado().semilla, semilla);
    EXPECT_TRUE(w.estado().halos.empty());
}

TEST(Visualizador, TamanoDelLienzoYDelResultado) {
    Visualizador v;
    const Imagen a = v.imagen(Visualizacion::levels, {640.4, 359.5}, silencio(), nan, 100, azul);
    EXPECT_EQ(v.lienzo().size(), QSize(640, 360)); // halves away from zero
    EXPECT_EQ(a.extension(), Rectangulo::de(0, 0, 640.4, 359.5));
    const Imagen b = v.imagen(Visualizacion::levels, {0, 0}, silencio(), nan, 100.1, azul);
    EXPECT_EQ(v.lienzo().size(), QSize(1, 1));
    EXPECT_TRUE(b.extension().esVacio());
    // A size that cannot be drawn gives black of that size.
    const Imagen c = v.imagen(Visualizacion::levels, {1e9, 10}, silencio(), nan, 100.2, azul);
    ContextoRender ctx(1);
    EXPECT_EQ(render(ctx, c, 0, 0, 1, 1).en(0, 0), gris(0));
}

// Where the canvas is empty the frame is the dark radial background tinted with the
// channel's colour: at the top-left corner, 0.764 of the way from the centre colour to the
// rim colour.
TEST(Visualizador, FondoRadialDondeNoHayDibujo) {
    Visualizador v;
    ContextoRender ctx(1);
    const Pixeles o = render(ctx, v.imagen(Visualizacion::levels, tam, silencio(), nan, 100, azul),
                             0, 0, 640, 360);
    const auto hsb = UtilVideo::aHSB(azul);
    const double sat = std::max(hsb.s, 0.55);
    const ColorRGBA c0 = UtilVideo::hsb(hsb.h, 0.9 * sat, 0.16),
                    c1 = UtilVideo::hsb(hsb.h + 0.08, sat, 0.015);
    const double t = std::hypot(0.5 - 320, 359.5 - 180) / 480;
    const P esquina = o.en(0, 359);
    EXPECT_NEAR(esquina.r, 255 * ((1 - t) * c0.r + t * c1.r), 1);
    EXPECT_NEAR(esquina.g, 255 * ((1 - t) * c0.g + t * c1.g), 1);
    EXPECT_NEAR(esquina.b, 255 * ((1 - t) * c0.b + t * c1.b), 1);
    EXPECT_EQ(esquina.a, 255);
}

// Halos and Levels move only with the sound: once it stops and their decays have settled (the
// last halo lives 2.5 s, then its trail fades) the picture stays as it is until a sound, a hit
// or a beat crossed wakes it. The other kinds move on their own clock and never settle.
TEST(Visualizador, SeAsientaTrasElSonido) {
    NivelesAudio fuerte;
    fuerte.espectro.assign(32, 0.8f);
    fuerte.graves = fuerte.medios = fuerte.agudos = fuerte.total = 0.8f;
    const double cuadro = 1 / 30.0;
    ContextoRender ctx(1);
    for (Visualizacion tipo : todasLasVisualizaciones) {
        SCOPED_TRACE(valorCrudo(tipo));
        const bool seAsienta = tipo == Visualizacion::halos || tipo == Visualizacion::levels;
        Visualizador v;
        double t = 100, beat = 0;
        Imagen img;
        // Two seconds of sound, a beat every half second.
        for (int k = 0; k < 60; ++k, t += cuadro) {
            beat += 2 * cuadro;
            img = v.imagen(tipo, tam, fuerte, beat, t, azul);
        }
        EXPECT_FALSE(v.quieto(tipo, silencio(), beat));
        // Silence, the position still.
        int cuadros = 0;
        for (; cuadros < 150 && !v.quieto(tipo, silencio(), beat); ++cuadros, t += cuadro)
            img = v.imagen(tipo, tam, silencio(), beat, t, azul);
        if (!seAsienta) {
            EXPECT_EQ(cuadros, 150);
            continue;
        }
        const double espera = cuadros * cuadro;
        if (tipo == Visualizacion::halos) {
            EXPECT_GT(espera, 2.5);
        }
        EXPECT_LT(espera, 3.2);

        // Ten seconds more draw the same picture.
        const Pixeles quieta = render(ctx, img, 0, 0, 640, 360);
        for (int k = 0; k < 300; ++k, t += cuadro)
            img = v.imagen(tipo, tam, silencio(), beat, t, azul);
        const Pixeles despues = render(ctx, img, 0, 0, 640, 360);
        int diferencia = 0;
        for (std::size_t i = 0; i < quieta.p.size(); ++i) {
            const P a = quieta.p[i], b = despues.p[i];
            for (auto [x, y] : {std::pair{a.b, b.b}, {a.g, b.g}, {a.r, b.r}, {a.a, b.a}})
                diferencia = std::max(diferencia, std::abs(int(x) - int(y)));
        }
        EXPECT_LE(diferencia, 1);
        EXPECT_TRUE(v.quieto(tipo, silencio(), beat));

        // What wakes it, and another kind, which has not been drawn.
        EXPECT_FALSE(v.quieto(tipo, golpe(), beat));
        EXPECT_FALSE(v.quieto(tipo, fuerte, beat));
        EXPECT_FALSE(v.quieto(tipo, silencio(), std::floor(beat) + 1.01));
        EXPECT_TRUE(v.quieto(tipo, silencio(), std::floor(beat) + 5.5)) << "a seek is no hit";
        const Visualizacion otro =
            tipo == Visualizacion::halos ? Visualizacion::levels : Visualizacion::halos;
        EXPECT_FALSE(v.quieto(otro, silencio(), beat));
    }
}

// The same frame sequence gives the same pixels on every run and on any number of threads.
TEST(Visualizador, SecuenciaRepetible) {
    const auto huella = [](Visualizacion tipo, int hilos) {
        Visualizador v;
        ContextoRender ctx(hilos);
        uint64_t h = 1469598103934665603ull;
        for (int k = 0; k < 24; ++k) {
            NivelesAudio n;
            for (std::size_t b = 0; b < 32; ++b)
                n.espectro[b] = float(0.5 + 0.5 * std::sin(0.3 * double(b) + 0.2 * k));
            n.graves = float(0.5 + 0.4 * std::sin(0.1 * k));
            n.total = 0.4f;
            n.golpe = k % 11 == 0;
            const Pixeles o =
                render(ctx, v.imagen(tipo, tam, n, k / 15.0, 50 + k / 30.0, azul), 0, 0, 640, 360);
            for (const P& p : o.p)
                for (uint8_t c : {p.b, p.g, p.r, p.a})
                    h = (h ^ c) * 1099511628211ull;
        }
        return h;
    };
    for (Visualizacion tipo : todasLasVisualizaciones)
        EXPECT_EQ(huella(tipo, 1), huella(tipo, 3)) << valorCrudo(tipo);
}

// Cube, first frame of silence at time 0 (nearly unturned): the big cube's near face is
// drawn opaque, larger than its faint far face by the perspective of a viewer 2.2·H away;
// the small cube at half the size; 32 dots of half opacity on a ring of 0.36·H. The bass
// swells the cubes by 30 %, a band at full pushes its dot out by a quarter and makes it
// larger and opaque.
TEST(Visualizador, GeometriaDelCubo) {
    // Half the side on screen of a face at depth ∓a from the cube's centre, seen from 2.2·H.
    const double F = 2.2 * 360;
    const auto cerca = [&](double a) { return a * F / (F - a); };
    const auto lejos = [&](double a) { return a * F / (F + a); };
    // The column of the most opaque pixel of row 180 between x0 and x1, and its opacity.
    const auto maximo = [](const Visualizador& v, int x0, int x1) {
        int mejor = x0;
        for (int i = x0; i <= x1; ++i)
            if (alfa(v, i, 180) > alfa(v, mejor, 180)) mejor = i;
        return std::pair{mejor, alfa(v, mejor, 180)};
    };
    for (float graves : {0.0f, 1.0f}) {
        SCOPED_TRACE(graves);
        Visualizador v;
        NivelesAudio n;
        n.graves = graves;
        v.imagen(Visualizacion::cube, tam, n, nan, 0, azul);
        const double a = 0.17 * 360 * (1 + 0.3 * graves);
        // Left of the centre along its row: the near face's edge, then the far face's.
        const auto [xCerca, aCerca] = maximo(v, 200, int(320 - cerca(a) + 3));
        // Within 2.5 pixels: the cube has turned a sixtieth of a radian.
        EXPECT_NEAR(xCerca + 0.5, 320 - cerca(a), 2.5);
        EXPECT_GE(aCerca, 250);
        const auto [xLejos, aLejos] = maximo(v, xCerca + 3, int(320 - lejos(a) + 3));
        EXPECT_NEAR(xLejos + 0.5, 320 - lejos(a), 2.5);
        EXPECT_GT(aLejos, 40);
        EXPECT_LT(aLejos, 0.35 * 255 + 2);
        EXPECT_EQ(alfa(v, (xCerca + xLejos) / 2, 180), 0) << "the faces stand apart";
        // The small cube's faces, close together at half the distance.
        const auto [xPequeno, aPequeno] = maximo(v, xLejos + 3, 319);
        EXPECT_NEAR(xPequeno + 0.5, 320 - (cerca(a / 2) + lejos(a / 2)) / 2, 2);
        EXPECT_GT(aPequeno, 200);
        EXPECT_EQ(alfa(v, 319, 180), 0) << "an empty middle";
    }
    // The ring: dot 0 on the right of the centre at time 0, the next 1/32 turn on.
    Visualizador v;
    v.imagen(Visualizacion::cube, tam, silencio(), nan, 0, azul);
    const double R = 0.36 * 360;
    EXPECT_NEAR(alfa(v, int(320 + R), 180), 128, 2);
    EXPECT_EQ(alfa(v, int(320 + 1.25 * R), 180), 0);
    const double entre = std::numbers::pi / 32;
    EXPECT_EQ(alfa(v, int(320 + R * std::cos(entre)), int(180 + R * std::sin(entre))), 0);
    const double uno = 2 * entre;
    EXPECT_NEAR(alfa(v, int(320 + R * std::cos(uno)), int(180 + R * std::sin(uno))), 128, 2);
    NivelesAudio n;
    n.espectro[0] = 1;
    Visualizador w;
    w.imagen(Visualizacion::cube, tam, n, nan, 0, azul);
    EXPECT_EQ(alfa(w, int(320 + R), 180), 0);
    EXPECT_EQ(alfa(w, int(320 + 1.25 * R), 180), 255);
    EXPECT_EQ(alfa(w, int(320 + 1.25 * R + 0.01 * 360), 180), 255); // 0.016·H of radius
}

// Triangles, first frame at time 0 with every band at full: twelve nested triangles point
// up from the centre, of 0.05·H to 0.49·H to a corner, grown by 35 %, with opaque outlines
// 0.009·H wide over fills of opacity 0.17 that add up inwards; sixteen small ones of
// opacity 0.8 orbit at 0.42·H.
TEST(Visualizador, GeometriaDeTriangulos) {
    Visualizador v;
    NivelesAudio n;
    n.espectro.assign(32, 1.0f);
    v.imagen(Visualizacion::triangles, tam, n, nan, 0, azul);
    // Straight below the centre each triangle's lower side lies at half its corner radius.
    for (int i = 0; i < 12; ++i) {
        const double r = 1.35 * (0.05 + 0.04 * i) * 360;
        SCOPED_TRACE(i);
        EXPECT_EQ(alfa(v, 320, int(180 - r / 2)), 255) << "the outline";
        if (i == 11) continue;
        // Halfway to the next one out: the fills of the triangles around it, no outline.
        const double rSiguiente = 1.35 * (0.05 + 0.04 * (i + 1)) * 360;
        const int dentro = 11 - i; // triangles i + 1 … 11
        EXPECT_NEAR(alfa(v, 320, int(180 - (r + rSiguiente) / 4)),
                    255 * (1 - std::pow(1 - 0.17, dentro)), 4);
    }
    // Pointing up: above the centre, at the distance of the innermost one's lower side, only
    // the fills of all twelve.
    EXPECT_NEAR(alfa(v, 320, int(180 + 1.35 * 0.05 * 360 / 2)), 255 * (1 - std::pow(0.83, 12)), 4);
    // The orbit: a small triangle at 0° and at every 1/16 turn, nothing halfway between (where
    // the large triangles' fills do not reach).
    const double R = 0.42 * 360;
    for (int k : {0, 8, 12}) {
        const double a = 2 * std::numbers::pi * k / 16;
        EXPECT_NEAR(alfa(v, int(320 + R * std::cos(a)), int(180 + R * std::sin(a))), 204, 2) << k;
    }
    const double entre = std::numbers::pi / 16;
    EXPECT_EQ(alfa(v, int(320 + R * std::cos(entre)), int(180 + R * std::sin(entre))), 0);
}

// Painting: three soft blobs, of the lows, mids and highs, at their places of time 0; each
// of opacity 0.25 + 0.4·level at its centre, 0.6 of that at 0.55 of its radius of
// (0.025 + 0.11·level)·H, nothing beyond. The canvas fades by only 1.2 % a frame: two
// seconds later a blob's first place still holds paint. A hit lays a splash of opacity
// above a half, which a frame of silence never reaches.
TEST(Visualizador, ManchasDePintura) {
    Visualizador v;
    NivelesAudio n;
    n.graves = 1;
    n.medios = 0.5;
    v.imagen(Visualizacion::painting, tam, n, nan, 0, azul);
    const double niveles[3] = {1, 0.5, 0};
    Punto2 centros[3];
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const Punto2 c{(0.5 + 0.38 * std::sin(2.1 * j)) * 640,
                       (0.5 + 0.36 * std::sin(1.3 * j + 0.7)) * 360};
        centros[j] = c;
        const double opacidad = 255 * (0.25 + 0.4 * niveles[j]);
        const double radio = (0.025 + 0.11 * niveles[j]) * 360;
        EXPECT_NEAR(alfa(v, int(c.x), int(c.y)), opacidad, 4);
        EXPECT_NEAR(alfa(v, int(c.x), int(c.y + 0.55 * radio)), 0.6 * opacidad, 4);
        EXPECT_EQ(alfa(v, int(c.x), int(c.y + radio + 1.5)), 0);
        EXPECT_EQ(alfa(v, int(c.x - radio - 1.5), int(c.y)), 0);
    }
    const int primero = alfa(v, int(centros[0].x), int(centros[0].y));
    for (int k = 1; k <= 60; ++k)
        v.imagen(Visualizacion::painting, tam, silencio(), nan, k / 30.0, azul);
    EXPECT_GE(alfa(v, int(centros[0].x), int(centros[0].y)), primero * std::pow(0.988, 60) - 4);

    const auto opacos = [](const Visualizador& v) {
        int n = 0;
        for (int j = 0; j < 360; ++j)
            for (int i = 0; i < 640; ++i)
                n += alfa(v, i, j) > 128;
        return n;
    };
    Visualizador w;
    w.imagen(Visualizacion::painting, tam, silencio(), nan, 0, azul);
    EXPECT_EQ(opacos(w), 0);
    w = Visualizador();
    w.imagen(Visualizacion::painting, tam, golpe(), nan, 0, azul);
    // At least the splash's middle, where its opacity 0.85 has not yet fallen to 0.5.
    EXPECT_GT(opacos(w), std::numbers::pi * std::pow(0.5 * 0.08 * 360, 2));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
