/*
 * Checks the vertical fader: the conversion from pointer height to value, the drag that follows
 * the pointer, and the drawing of slot, level and cap. Options set the range, swap its ends, or
 * replace the level fill with a centre mark. Values go through a link to a model or a local
 * double, and images are sampled at fixed points at one and two pixels per unit.
 */
#include "ui/controls/Fader.h"
#include "Lienzo.h"
#include "soporte/ModeloPrueba.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(Fader, LaAlturaDelPunteroDaElValor) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OpcionesFader normal;
    const OpcionesFader invertido{.invertido = true};
    const OpcionesFader tempo{.minimo = -0.08, .maximo = 0.08, .centro = true};
    struct Caso {
        double y, alto;
        const OpcionesFader& o;
        double esperado;
    };
    // The cap is 13 high, so its centre travels from 6.5 to height - 6.5, which is 100 units at
    // height 113. At y 31.5 it is 25 down from the top, which gives 0.75. NaN gives the top value.
    // Heights of 13 or less leave no travel, and the result must still be finite and in range.
    const Caso casos[] = {
        {6.5, 113, normal, 1},     {106.5, 113, normal, 0},  {56.5, 113, normal, 0.5},
        {0, 113, normal, 1},       {113, 113, normal, 0},    {-40, 113, normal, 1},
        {31.5, 113, normal, 0.75}, {6.5, 113, invertido, 0}, {106.5, 113, invertido, 1},
        {56.5, 113, tempo, 0},     {6.5, 113, tempo, 0.08},  {106.5, 113, tempo, -0.08},
        {nan, 113, normal, 1},     {5, 10, normal, 1},       {7, 13, normal, 0.5},
    };
    for (const Caso& k : casos)
        EXPECT_NEAR(Fader::valorEn(k.y, k.alto, k.o), k.esperado, 1e-12) << k.y << " " << k.alto;
}

TEST(Fader, SigueAlPunteroDesdeLaPresion) {
    ModeloPrueba m;
    Fader f(enlazar(&m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel));
    f.resize(28, 113);
    presionar(f, {14, 56.5});
    EXPECT_NEAR(m.nivel(), 0.5, 1e-12); // a click moves the cap at once
    mover(f, {40, 6.5});                // anywhere sideways: only the height counts
    EXPECT_NEAR(m.nivel(), 1, 1e-12);
    mover(f, {14, 300});
    EXPECT_NEAR(m.nivel(), 0, 1e-12);
    soltar(f, {14, 300});
    // The count is compared instead of the value, so that even a write of an unchanged level would
    // be noticed.
    const int escrituras = m.escrituras;
    mover(f, {14, 56.5}); // no button held: nothing
    EXPECT_EQ(m.escrituras, escrituras);
}

TEST(Fader, DibujaRanuraNivelYTapa) {
    ModeloPrueba m;
    Fader f(enlazar(&m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel), {.color = Color::deckB});
    f.resize(28, 113);
    // Expected colours are built in paint order: the translucent slot over the panel, then the
    // level over that slot.
    const QColor ranura = sobre(Color::panel, Color::negro, 0.45);
    const QColor nivel = sobre(ranura, Color::deckB, 0.75);
    const QColor tapa = Color::rgb(0.88, 0.88, 0.88);
    for (qreal dpr : {1.0, 2.0}) {
        m.ponerNivel(1);
        QImage img = pintar(f, dpr);
        guardar(img, "fader-arriba");
        // Sampled at x 4, where the cap reaches but the slot does not, so the cap is told apart
        // from the slot and its fill.
        EXPECT_TRUE(cerca(en(img, 4, 2), tapa));
        EXPECT_TRUE(cerca(en(img, 4, 6.5), Color::deckB)); // the line across the cap
        EXPECT_TRUE(cerca(en(img, 14, 60), nivel));
        EXPECT_TRUE(cerca(en(img, 4, 60), Color::panel)); // beside the slot

        m.ponerNivel(0.5);
        img = pintar(f, dpr);
        guardar(img, "fader-medio");
        // Half of the 100 units of travel puts the cap from 50 to 63, with the level fill below it
        // and bare slot above.
        EXPECT_EQ(f.tapa(dpr).top(), 50);
        EXPECT_TRUE(cerca(en(img, 4, 52), tapa));
        EXPECT_TRUE(cerca(en(img, 14, 80), nivel));
        EXPECT_TRUE(cerca(en(img, 14, 30), ranura));

        m.ponerNivel(0);
        img = pintar(f, dpr);
        guardar(img, "fader-abajo");
        EXPECT_TRUE(cerca(en(img, 4, 110), tapa));
        EXPECT_TRUE(cerca(en(img, 14, 50), ranura));
    }
}

TEST(Fader, MarcaCentralEnVezDeNivelEInvertido) {
    double v = 0.08;
    Fader f(enlazarLocal(&v), {.minimo = -0.08, .maximo = 0.08, .centro = true, .invertido = true});
    f.resize(28, 113);
    const QColor ranura = sobre(Color::panel, Color::negro, 0.45);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(f, dpr);
        guardar(img, "fader-tempo");
        // Inverted: the maximum sits at the bottom.
        EXPECT_TRUE(cerca(en(img, 4, 110), Color::rgb(0.88, 0.88, 0.88)));
        // No level fill at any value, only the slot, and the mark at half height.
        EXPECT_TRUE(cerca(en(img, 14, 30), ranura));
        EXPECT_TRUE(cerca(en(img, 14, 80), ranura));
        // The mark lies beside the slot at mid height, clear of the cap, which sits at the bottom
        // here.
        EXPECT_TRUE(cerca(en(img, 6, 56.2), sobre(Color::panel, Color::blanco, 0.4)));
        EXPECT_TRUE(cerca(en(img, 6, 52), Color::panel));
    }
}

TEST(Fader, OpcionesNuevasLoInviertenYMuevenSusExtremos) {
    double v = 0.06;
    Fader f(enlazarLocal(&v), {.minimo = -0.08, .maximo = 0.08, .centro = true});
    f.resize(28, 113);
    // The position is the value's share of the range: 0.06 lies 0.14 into a span of 0.16, so
    // 0.875, and inverting gives 0.125.
    const double arriba = f.posicionTapa();
    f.ponerOpciones({.minimo = -0.08, .maximo = 0.08, .centro = true, .invertido = true});
    EXPECT_DOUBLE_EQ(f.posicionTapa(), 1 - arriba);
    // The pointer near the top now sets the minimum.
    presionar(f, {14, 0});
    soltar(f, {14, 0});
    EXPECT_DOUBLE_EQ(v, -0.08);
    f.ponerOpciones({.minimo = -0.5, .maximo = 0.5, .centro = true});
    // Changing the range moves the cap but leaves the value alone: -0.08 in a range from -0.5 to
    // 0.5 lies at 0.42.
    EXPECT_DOUBLE_EQ(f.posicionTapa(), 0.42);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
