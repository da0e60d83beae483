/*
 * Checks the crossfader from pointer position to value to pixels. Mouse events are sent to the
 * widget, which writes through its link into a model or a local double, and the rendered image is
 * then sampled at chosen points. The value runs from -1 at the left to 1 at the right.
 */
#include "ui/controls/CrossfaderVista.h"
#include "Lienzo.h"
#include "soporte/ModeloPrueba.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(CrossfaderVista, LaPosicionDelPunteroDaElValor) {
    struct Caso {
        double x, ancho, esperado;
    };
    // The cap is 20 wide, so its centre travels from 10 to width - 10. At width 220, x 60 is 50 of
    // 200 along, a quarter, which gives -0.5; positions beyond the ends clamp. At width 20 there
    // is no travel left, and the result must still be a finite value within the range.
    const Caso casos[] = {
        {10, 220, -1}, {110, 220, 0},   {210, 220, 1},   {0, 220, -1}, {5, 220, -1},
        {220, 220, 1}, {60, 220, -0.5}, {160, 220, 0.5}, {10, 20, -1}, {15, 20, 1},
    };
    for (const Caso& k : casos)
        EXPECT_NEAR(CrossfaderVista::valorEn(k.x, k.ancho), k.esperado, 1e-12) << k.x;
}

TEST(CrossfaderVista, SigueAlPunteroYDobleClicCentra) {
    ModeloPrueba m;
    CrossfaderVista c(enlazar(&m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel));
    c.resize(220, 30);
    presionar(c, {160, 15});
    EXPECT_NEAR(m.nivel(), 0.5, 1e-12);
    // The pointer has left the widget's 30 px of height, yet the drag goes on, because only x
    // counts.
    mover(c, {10, 80});
    EXPECT_NEAR(m.nivel(), -1, 1e-12);
    soltar(c, {10, 80});

    dobleClic(c, {200, 15});
    EXPECT_EQ(m.nivel(), 0);
    // A drag right after the double click's press does not move it off the centre.
    clic(c, {200, 15});
    raton(c, QEvent::MouseButtonDblClick, {200, 15}, Qt::LeftButton, Qt::LeftButton);
    // As an ordinary drag, x 30 would give -0.8.
    mover(c, {30, 15});
    soltar(c, {30, 15});
    EXPECT_EQ(m.nivel(), 0);
}

TEST(CrossfaderVista, DibujaPistaLineaCentralYTapa) {
    ModeloPrueba m;
    CrossfaderVista c(enlazar(&m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel));
    c.resize(220, 30);
    const QColor tapa = Color::rgb(0.9, 0.9, 0.9);
    for (qreal dpr : {1.0, 2.0}) {
        m.ponerNivel(-1);
        QImage img = pintar(c, dpr);
        guardar(img, "crossfader-izquierda");
        EXPECT_EQ(c.tapa(dpr).left(), 0);
        EXPECT_TRUE(cerca(en(img, 4, 15), tapa));
        EXPECT_TRUE(cerca(en(img, 10, 15), sobre(tapa, Color::negro, 0.6))); // the cap's line
        // The track: deck A's colour towards the left, deck B's towards the right.
        const QColor izq = en(img, 40, 15), der = en(img, 200, 15);
        EXPECT_GT(izq.blue(), izq.red());
        EXPECT_GT(der.red(), der.blue());
        EXPECT_TRUE(cerca(en(img, 110.5, 9), sobre(Color::panel, Color::blanco, 0.4)));
        EXPECT_TRUE(cerca(en(img, 60, 4), Color::panel)); // above the track

        m.ponerNivel(0);
        img = pintar(c, dpr);
        guardar(img, "crossfader-centro");
        EXPECT_EQ(c.tapa(dpr).left(), 100);
        // Sampled at x 104 because the cap now spans 100 to 120 and its dark line runs through the
        // middle.
        EXPECT_TRUE(cerca(en(img, 104, 3), tapa));
        EXPECT_TRUE(cerca(en(img, 104, 27), tapa));

        m.ponerNivel(1);
        img = pintar(c, dpr);
        guardar(img, "crossfader-derecha");
        EXPECT_TRUE(cerca(en(img, 216, 15), tapa));
        EXPECT_FALSE(cerca(en(img, 4, 15), tapa, 60));
    }
}

TEST(CrossfaderVista, ColoresDeOtrosExtremos) {
    double v = 0.3;
    CrossfaderVista c(enlazarLocal(&v), Color::deckC, Color::deckD);
    c.resize(200, 30);
    const QImage img = pintar(c, 2);
    guardar(img, "crossfader-video");
    // Deck C's green replaces the default colour at the left end; x 20 is well clear of the cap at
    // value 0.3.
    EXPECT_GT(en(img, 20, 15).green(), en(img, 20, 15).red());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
