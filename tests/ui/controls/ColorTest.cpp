/*
 * Checks that palette colours match their written components, that deck and cue colours repeat
 * when the index runs past the end, and that seconds turn into clock text. The tests are table
 * driven: a local struct pairs an input with its expected result and a loop compares them. They
 * share no state, so their order does not matter.
 */
#include "ui/controls/Color.h"
#include "ui/controls/formatoTiempo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(Color, LasConstantesLlevanSusComponentes) {
    struct Caso {
        const QColor& c;
        double r, g, b;
    };
    const Caso casos[] = {
        {Color::fondo, 0.045, 0.07, 0.11},  {Color::panel, 0.075, 0.11, 0.17},
        {Color::panel2, 0.1, 0.145, 0.215}, {Color::texto2, 0.584, 0.671, 0.773},
        {Color::deckA, 0.24, 0.55, 1.0},    {Color::deckB, 0.96, 0.3, 0.27},
        {Color::deckC, 0.25, 0.78, 0.42},   {Color::deckD, 0.98, 0.68, 0.2},
    };
    for (const Caso& k : casos) {
        // The table holds doubles but the colour is built from floats, so the same narrowing is
        // applied here. That lets the comparison be exact, with no tolerance.
        EXPECT_EQ(k.c, QColor::fromRgbF(float(k.r), float(k.g), float(k.b)));
        EXPECT_EQ(k.c.alphaF(), 1.0f);
    }
}

TEST(Color, LosIndicesDePlatoYCueDanLaVuelta) {
    struct Caso {
        int i;
        const QColor& esperado;
    };
    const Caso decks[] = {{0, Color::deckA}, {1, Color::deckB}, {2, Color::deckC},
                          {3, Color::deckD}, {4, Color::deckA}, {5, Color::deckB}};
    for (const Caso& k : decks)
        EXPECT_EQ(Color::deck(k.i), k.esperado) << k.i;

    const QColor azul = QColor::fromRgbF(0.25f, 0.5f, 1.0f);
    // Nine colours repeat under a floored modulo, so negative indices count back from the end: -1,
    // -10 and 17 all land on 8, and -9 lands on 0. The plain C++ remainder of -10 by 9 would be
    // -1.
    const Caso cues[] = {{0, azul},          {1, Color::cian},      {2, Color::gris},
                         {3, Color::verde},  {4, Color::naranja},   {5, Color::rosa},
                         {6, Color::morado}, {7, Color::rojo},      {8, Color::amarillo},
                         {9, azul},          {-1, Color::amarillo}, {-10, Color::amarillo},
                         {-9, azul},         {17, Color::amarillo}};
    for (const Caso& k : cues)
        EXPECT_EQ(Color::cue(k.i), k.esperado) << k.i;
}

TEST(Color, RgbDeckDaLasComponentesExactas) {
    EXPECT_EQ(rgbDeck(2), (std::array<double, 3>{0.25, 0.78, 0.42}));
    EXPECT_EQ(rgbDeck(4), rgbDeck(0));
    // Eight indices for four decks, so both functions must also agree after wrapping.
    for (int i = 0; i < 8; ++i) {
        const auto [r, g, b] = rgbDeck(i);
        EXPECT_EQ(Color::deck(i), QColor::fromRgbF(float(r), float(g), float(b)));
    }
}

TEST(FormatoTiempo, Reloj) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double s;
        const char* texto;
    };
    // Seconds are cut, not rounded, and minutes do not roll over into hours: 3725 is 62:05.
    // Negative and NaN inputs read as zero. Infinity stops at the largest signed 64-bit count,
    // 9223372036854775807 s, which is 153722867280912930 minutes and 7 seconds.
    const Caso casos[] = {
        {0, "0:00"},
        {59.99, "0:59"},
        {60, "1:00"},
        {61.5, "1:01"},
        {-3, "0:00"},
        {-0.2, "0:00"},
        {3725, "62:05"},
        {599.999, "9:59"},
        {nan, "0:00"},
        {-inf, "0:00"},
        {inf, "153722867280912930:07"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(reloj(k.s), k.texto) << k.s;
}

TEST(FormatoTiempo, RelojFinoTruncaLasDecimas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        double s;
        const char* texto;
    };
    // Tenths are cut as well: 65.97 shows .9, where rounding would carry it to 1:06.0.
    const Caso casos[] = {
        {65.97, "1:05.9"}, {0.05, "0:00.0"},  {-0.4, "0:00.0"}, {nan, "0:00.0"},  {3725, "62:05.0"},
        {83.4, "1:23.4"},  {59.99, "0:59.9"}, {0.1, "0:00.1"},  {600, "10:00.0"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(relojFino(k.s), k.texto) << k.s;
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
