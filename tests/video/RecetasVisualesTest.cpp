// The numbers each effect draws from its parameter p, the beat pulse, the beat position, the
// clock and the levels, as tables.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela::recetas {
namespace TARVELA_PRUEBA_ID {

// Builds the input the tests share: a 640 × 360 frame, so that a length taken from the width
// (0.35·640 = 224) can't be mistaken for one taken from the height (0.15·360 = 54). The levels and
// the hit flag keep the defaults of Entorno, and a test that needs them sets them afterwards.
Entorno entorno(double p, double pulso, double beat = 0, double t = 0) {
    Entorno e;
    e.tamano = {640, 360};
    e.p = p;
    e.pulso = pulso;
    e.beat = beat;
    e.t = t;
    return e;
}

TEST(RecetasVisuales, Kaleidoscope) {
    struct Caso {
        double p;
        int segmentos;
    };
    // The pair 0.1 and 0.11 pins a step: the count goes from 3 to 4 just after p = 0.1, so a
    // change of rounding shows up here first.
    for (const Caso& c : {Caso{0, 3}, Caso{0.1, 3}, Caso{0.11, 4}, Caso{0.5, 7}, Caso{1, 12}}) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(parametrosKaleidoscope(entorno(c.p, 1)).segmentos, c.segmentos);
    }
    Entorno e = entorno(0.5, 0.5, 10, 4);
    e.graves = 0.3;
    const ParametrosKaleidoscope k = parametrosKaleidoscope(e);
    EXPECT_DOUBLE_EQ(k.zoom, 1 + 0.04 + 0.03);
    EXPECT_DOUBLE_EQ(k.angulo, 1 + 0.5);
}

TEST(RecetasVisuales, CircleSplash) {
    struct Caso {
        double p, pulso, beat;
        double radio, r0, q, a0, r1, a1;
    };
    // The expected values follow the age of each ring in beats: radius = circle + 224·age, opacity
    // = 0.6·exp(−1.6·age). Ring 1 is one beat older than ring 0. At beat 4.5 the ages are 0.5 and
    // 1.5, which gives 112 and 336 beyond the rim and exponents of −0.8 and −2.4.
    const Caso casos[] = {
        // On the beat (and with no beat position): ring 0 at the circle's rim.
        {0, 1, 4, 54, 54, 20, 0.6, 0.35 * 640 + 54, 0.6 * std::exp(-1.6)},
        {0, 1, 0, 54, 54, 20, 0.6, 0.35 * 640 + 54, 0.6 * std::exp(-1.6)},
        // Half a beat later, no pulse.
        {1, 0, 4.5, 151.2, 112 + 151.2, 6, 0.6 * std::exp(-0.8), 336 + 151.2, 0.6 * std::exp(-2.4)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.beat);
        const ParametrosCircleSplash s = parametrosCircleSplash(entorno(c.p, c.pulso, c.beat));
        EXPECT_NEAR(s.radio, c.radio, 1e-9);
        EXPECT_NEAR(s.anillos[0].radio, c.r0, 1e-9);
        EXPECT_NEAR(s.anillos[0].ancho, c.q, 1e-9);
        EXPECT_NEAR(s.anillos[0].opacidad, c.a0, 1e-9);
        EXPECT_NEAR(s.anillos[1].radio, c.r1, 1e-9);
        EXPECT_NEAR(s.anillos[1].opacidad, c.a1, 1e-9);
    }
}

TEST(RecetasVisuales, MosaicEdgesInvertRadialBlur) {
    struct Caso {
        double p, pulso;
        double mosaic, bordes, bloom, angulo, ganancia, zoomBlur;
    };
    // The rows fit mosaic = (6 + 50p)(1 + 0.5·pulse), edges = 2 + 8p + 6·pulse, bloom = 0.8 +
    // pulse and zoom blur = (4 + 40p)(0.35 + 0.65·pulse). The last row is off the ends of both
    // ranges, so it tells products from sums: at p = 0.5 and pulse 0.2, mosaic is 31·1.1 = 34.1
    // and blur 24·0.48 = 11.52.
    const Caso casos[] = {
        {0, 0, 6, 2, 0.8, 0, 1, 1.4},
        {0, 1, 9, 8, 1.8, 0, 1.25, 4},
        {1, 1, 84, 16, 1.8, 2 * M_PI, 1.25, 44},
        {0.5, 0.2, 31 * 1.1, 7.2, 1, M_PI, 1.05, 0.48 * 24},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.pulso);
        const Entorno e = entorno(c.p, c.pulso);
        EXPECT_NEAR(escalaMosaic(e), c.mosaic, 1e-9);
        EXPECT_NEAR(parametrosEdges(e).intensidad, c.bordes, 1e-9);
        EXPECT_NEAR(parametrosEdges(e).intensidadBloom, c.bloom, 1e-9);
        EXPECT_NEAR(parametrosInvert(e).angulo, c.angulo, 1e-9);
        EXPECT_NEAR(parametrosInvert(e).ganancia, c.ganancia, 1e-9);
        EXPECT_NEAR(cantidadRadialBlur(e), c.zoomBlur, 1e-9);
    }
}

TEST(RecetasVisuales, Tiles) {
    struct Caso {
        double p, beat;
        int n;
        double corrimiento; // in tiles
    };
    // The grid moves half a tile a beat, and only the fraction of a tile is kept. During beat 3 it
    // goes from 1.5 to 2 tiles, so the expected fraction runs 0.5, 0.75, then 0.
    const Caso casos[] = {
        {0, 0, 2, 0},      {1, 0, 6, 0}, {0.5, 0, 4, 0}, {0, 3.0, 2, 0.5}, // 1.5 tiles, modulo one
        {0, 3.4, 2, 0},    // eased in over 40 % of the beat: 2 tiles
        {0, 3.9, 2, 0},    // then resting
        {0, 3.2, 2, 0.75}, // halfway through the easing: 1.75 tiles
        {1, 5.0, 6, 0.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.beat);
        const ParametrosTiles t = parametrosTiles(entorno(c.p, 0.5, c.beat));
        EXPECT_EQ(t.n, c.n);
        // Turns tiles into pixels: a tile is 640 / n wide, so half a tile is 160 pixels with n = 2
        // and about 53.3 with n = 6.
        EXPECT_NEAR(t.corrimiento, c.corrimiento * 640 / c.n, 1e-9);
        EXPECT_DOUBLE_EQ(t.zoom, 1.02);
    }
}

TEST(RecetasVisuales, RGBOffsetYRipples) {
    const ParametrosRGBOffset a = parametrosRGBOffset(entorno(0.5, 1, 0, 0));
    EXPECT_NEAR(a.dx, 640 * (0.004 + 0.015), 1e-9);
    EXPECT_NEAR(a.dy, 0, 1e-12);
    // With p and the pulse at 0 the offset is 640·0.004 = 2.56 pixels long. The clock value is
    // picked to turn it by 0.5 radians, which makes dx about 2.25 and dy about 1.23.
    const ParametrosRGBOffset b = parametrosRGBOffset(entorno(0, 0, 0, M_PI / 1.4));
    EXPECT_NEAR(b.dx, 640 * 0.004 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(b.dy, 640 * 0.004 * std::sin(0.5), 1e-9);

    struct Caso {
        double p, pulso, beat, t0, t1, ancho, escala;
    };
    // Each time is 0.05 + 0.9·phase, and the second ripple runs half a beat from the first. At
    // beat 7.75 the phases are 0.75 and 0.25, hence 0.725 and 0.275. The scale of 28 in the last
    // row is above 25, the midpoint of the other two, so a plain sum of linear terms in p and the
    // pulse would not pass.
    const Caso casos[] = {
        {0, 1, 0, 0.05, 0.5, 60, 20},        // no beat position: fixed times
        {1, 0, 2.25, 0.275, 0.725, 140, 30}, // a quarter into the beat
        {0.5, 0.5, 7.75, 0.725, 0.275, 100, 28},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.beat);
        const ParametrosRipples r = parametrosRipples(entorno(c.p, c.pulso, c.beat));
        EXPECT_NEAR(r.tiempos[0], c.t0, 1e-9);
        EXPECT_NEAR(r.tiempos[1], c.t1, 1e-9);
        EXPECT_NEAR(r.ancho, c.ancho, 1e-9);
        EXPECT_NEAR(r.escala, c.escala, 1e-9);
    }
}

TEST(RecetasVisuales, StrobeAV) {
    struct Caso {
        double p, beat;
        bool golpe;
        double ritmo, destello;
    };
    // The flash is exp(−9·f), with f the fraction of beat · rate. Beat 9.5 at rate 0.5 gives 4.75,
    // so f = 0.75; beat 3.25 at rate 4 gives 13, so f = 0 and the flash is full. The rows at p =
    // 0.2 and 0.21 hold the edge between the two slowest rates.
    const Caso casos[] = {
        {0, 8, false, 0.25, 1},                   // every 4 beats
        {0, 9, false, 0.25, std::exp(-9 * 0.25)}, // a beat later
        {0, 9, true, 0.25, 1},                    // slow rates flash on hits
        {0.2, 9, false, 0.25, std::exp(-2.25)},
        {0.21, 9.5, false, 0.5, std::exp(-9 * 0.75)},
        {0.5, 3.999, false, 1, std::exp(-9 * 0.999)}, // between flashes
        {0.5, 3.5, true, 1, std::exp(-4.5)},          // hits do not matter at 1 a beat
        {1, 3.25, false, 4, 1},                       // 4 a beat
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.beat);
        Entorno e = entorno(c.p, 0.3, c.beat);
        e.golpe = c.golpe;
        const ParametrosStrobeAV s = parametrosStrobeAV(e);
        EXPECT_EQ(s.ritmo, c.ritmo);
        EXPECT_NEAR(s.destello, c.destello, 1e-9);
        // A full flash gives a gain of 1.2, and between flashes the gain sinks towards 0.3, so the
        // picture dims without going black.
        EXPECT_NEAR(s.ganancia, 0.3 + 0.9 * c.destello, 1e-9);
        EXPECT_NEAR(s.sesgo, 0.75 * c.destello, 1e-9);
    }
}

TEST(RecetasVisuales, CrushAV) {
    struct Caso {
        double p, pulso, bloque, niveles;
    };
    // The four corners of p and pulse: a full pulse makes the block 1.6 times larger at either end
    // of p (3 to 4.8, 25 to 40) and takes away two levels, down to 2 at the strongest corner.
    const Caso casos[] = {{0, 0, 3, 9}, {0, 1, 4.8, 7}, {1, 0, 25, 4}, {1, 1, 40, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.pulso);
        const ParametrosCrushAV k = parametrosCrushAV(entorno(c.p, c.pulso));
        EXPECT_NEAR(k.bloque, c.bloque, 1e-9);
        EXPECT_NEAR(k.niveles, c.niveles, 1e-9);
    }
}

TEST(RecetasVisuales, MagnetAV) {
    Entorno e = entorno(0.5, 0.5, 0, 0);
    e.graves = 0.2;
    ParametrosMagnetAV m = parametrosMagnetAV(e);
    EXPECT_NEAR(m.radio, 0.525 * 360, 1e-9);
    EXPECT_NEAR(m.centro.x(), 320, 1e-9);
    EXPECT_NEAR(m.centro.y(), 180 + 36, 1e-9);
    EXPECT_NEAR(m.pellizco, 0.62, 1e-9);
    EXPECT_NEAR(m.giro, 0, 1e-12);
    // This clock value brings the twist to its full 3, while the same clock drives the centre at
    // another rate: sin(0.53·t) is about 0.863, so x is about 386.3.
    e = entorno(1, 1, 0, M_PI / 1.6);
    e.graves = 1;
    m = parametrosMagnetAV(e);
    EXPECT_EQ(m.pellizco, 1); // limited
    EXPECT_NEAR(m.giro, 3, 1e-9);
    EXPECT_NEAR(m.centro.x(), 320 + 76.8 * std::sin(0.53 * M_PI / 1.6), 1e-9);
}

TEST(RecetasVisuales, EchoYReverb) {
    struct Caso {
        double p, pulso, zoom, eco, radio, intensidad, retencion;
    };
    // p and the pulse rise together, and the last row is the midpoint of the other two in each
    // column. Both eco and retencion stay below 1 even at the top of their ranges.
    const Caso casos[] = {
        {0, 0, 1.004, 0.55, 12, 0.6, 0.78},
        {1, 1, 1.016, 0.93, 32, 1.4, 0.95},
        {0.5, 0.5, 1.01, 0.74, 22, 1.0, 0.865},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.p);
        const Entorno e = entorno(c.p, c.pulso);
        EXPECT_NEAR(parametrosEchoAV(e).zoom, c.zoom, 1e-9);
        EXPECT_NEAR(parametrosEchoAV(e).eco, c.eco, 1e-9);
        EXPECT_NEAR(parametrosReverbAV(e).radio, c.radio, 1e-9);
        EXPECT_NEAR(parametrosReverbAV(e).intensidad, c.intensidad, 1e-9);
        EXPECT_NEAR(parametrosReverbAV(e).retencion, c.retencion, 1e-9);
    }
}

TEST(RecetasVisuales, GridEQColumnasYMascara) {
    Bandas b{};
    b[9] = 0.5;  // the last band of column 0 (bands 0–9)
    b[10] = 0.2; // the first of column 1 (10–20)
    b[21] = 0.9; // the first of column 2 (21–31)
    Entorno e = entorno(0, 0);
    e.graves = 0.1;
    e.medios = 0.3;
    e.agudos = 0.1;
    ParametrosGridEQ g = parametrosGridEQ(e, b);
    // Stops the test here if the grid size is wrong, as the cells below are looked up by column.
    ASSERT_EQ(g.n, 3);
    EXPECT_NEAR(g.borde, 0.03 * 120, 1e-9);
    ASSERT_EQ(g.celdas.size(), 3u);
    // A column's height is 1.1 times the larger of its highest band and its level, times n. Column
    // 0 takes band 9 (1.1·0.5 = 0.55); column 1 takes the level 0.3 over the band's 0.2, giving
    // 0.33.
    EXPECT_NEAR(g.celdas[0], 0.55 * 3, 1e-9);
    EXPECT_NEAR(g.celdas[1], 0.33 * 3, 1e-9); // the middle level is higher than its bands
    EXPECT_NEAR(g.celdas[2], 0.99 * 3, 1e-9);
    // 8 × 8: four bands a column.
    Bandas c{};
    c[7] = 1;
    g = parametrosGridEQ(entorno(1, 0), c);
    ASSERT_EQ(g.n, 8);
    EXPECT_EQ(g.celdas[0], 0);
    // Band 7 is the last of column 1 (bands 4–7). The height is limited to the full 8 cells, where
    // 1.1·8 would be 8.8.
    EXPECT_EQ(g.celdas[1], 8);
    EXPECT_EQ(g.celdas[2], 0);
    // In silence, late in a beat, almost nothing is lit; on the beat the pulse alone lights
    // 0.45 of the bottom row.
    EXPECT_NEAR(parametrosGridEQ(entorno(0, std::exp(-4.95)), Bandas{}).celdas[1],
                0.45 * std::exp(-4.95), 1e-9);
    EXPECT_NEAR(parametrosGridEQ(entorno(0, 1), Bandas{}).celdas[1], 0.45, 1e-9);

    // The mask: column s, row i from the bottom at bitmap row n − 1 − i; 12 % unlit, the top
    // lit cell in part; colours truncated.
    ParametrosGridEQ m;
    m.n = 3;
    // Heights in cells: column 0 lights under half of its bottom cell, column 1 one cell and a
    // half, column 2 all three.
    m.celdas = {0.45, 1.5, 3};
    const std::vector<uint8_t> bytes = mascaraGridEQ(m);
    ASSERT_EQ(bytes.size(), 36u);
    // Finds the four bytes of a cell, counting i from the bottom: px(0, 0) starts at byte 24 and
    // px(2, 2) at byte 8. The size check above must come first, since this indexes without a
    // check.
    const auto px = [&](int s, int i) { return &bytes[std::size_t(((2 - i) * 3 + s) * 4)]; };
    const uint8_t* p = px(0, 0); // hue 0: (1, 0.65, 0.65)
    EXPECT_EQ(p[0], 131);        // (0.12 + 0.88·0.45)·255 = 131.58
    EXPECT_EQ(p[1], 85);
    EXPECT_EQ(p[2], 85);
    EXPECT_EQ(p[3], 255);
    p = px(0, 1);
    // Row 1 is above the 0.45 lit in column 0, so only the 12 % is left: 0.12·255 = 30.6, cut to
    // 30, and 0.65 of that, 19.89, cut to 19.
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 19);
    p = px(1, 1); // half lit
    EXPECT_EQ(p[3], 255);
    // The hue is 0.8·s / n. The lit part of this cell is 1.5 − 1 = 0.5, which adds 0.88·0.5 = 0.44
    // to the 0.12.
    EXPECT_EQ(p[0], uint8_t(UtilVideo::hsb(0.8 / 3, 0.35, 1).r * (0.12 + 0.44) * 255));
    p = px(2, 2); // hue 0.533: (0.65, 0.93, 1), fully lit
    EXPECT_EQ(p[0], 165);
    EXPECT_EQ(p[1], 237);
    EXPECT_EQ(p[2], 255);
}

TEST(RecetasVisuales, SplashManchas) {
    const Tamano t{640, 360};
    for (int64_t k : {1, 2, 57}) {
        SCOPED_TRACE(k);
        // A blob is fully determined by its number k: each property reads the hash at its own
        // offset from 7·k. Changing an offset or the order of use changes the blobs drawn for the
        // same k.
        const auto h = [&](int64_t n) { return UtilVideo::hash(7 * k + n); };
        const Mancha m = nuevaMancha(k, 0.5, t, 12.5);
        const double r = (0.08 + 0.05 + 0.06 * h(1)) * 360;
        EXPECT_DOUBLE_EQ(m.radio, r);
        EXPECT_DOUBLE_EQ(m.x, (0.15 + 0.7 * h(2)) * 640);
        EXPECT_DOUBLE_EQ(m.y, (0.15 + 0.7 * h(3)) * 360);
        EXPECT_DOUBLE_EQ(m.tono, h(4));
        EXPECT_EQ(m.nacimiento, 12.5);
        ASSERT_EQ(m.gotas.size(), 6u);
        // Each drop uses three offsets ten apart: for k = 1 and j = 20, the angle reads hash(17),
        // the distance hash(27) and the size hash(37). Positions go through sine and cosine, so
        // they are compared with a tolerance.
        for (int j = 20; j <= 25; ++j) {
            const Mancha::Gota& g = m.gotas[std::size_t(j - 20)];
            const double a = 2 * M_PI * h(j - 10), d = 1.1 + 0.9 * h(j);
            EXPECT_NEAR(g.dx, d * r * std::cos(a), 1e-9);
            EXPECT_NEAR(g.dy, d * r * std::sin(a), 1e-9);
            EXPECT_NEAR(g.r, (0.12 + 0.22 * h(j + 10)) * r, 1e-9);
        }
    }
}

} // namespace
} // namespace tarvela::recetas
