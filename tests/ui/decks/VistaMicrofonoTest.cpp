/*
 * Checks the microphone panel against a test engine: its label texts, its layout, and the binding
 * of its controls in both directions. Slider and switch actions must reach the engine, and a value
 * set on the engine must come back to the label and the slider. The last part also paints the
 * panel and compares the symbol's colour with the microphone's state.
 */
#include "ui/decks/VistaMicrofono.h"

#include "decks/Motor.h"
#include "decks/soportePlatos.h"
#include "soportePaneles.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Interruptor.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/Perilla.h"
#include "ui/decks/Deslizador.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

TEST(VistaMicrofono, Rotulos) {
    struct Caso {
        double v;
        const char* texto;
    };
    // The time is shown with two decimals, so 1 reads "1.00 s".
    for (const Caso& c :
         {Caso{0.35, "DURACIÓN DEL ECO 0.35 s"}, Caso{0.05, "DURACIÓN DEL ECO 0.05 s"},
          Caso{1, "DURACIÓN DEL ECO 1.00 s"}})
        EXPECT_EQ(VistaMicrofono::textoEco(c.v), QString::fromUtf8(c.texto));
    // Positive values get a plus sign and zero gets none; negative zero must not read "-0".
    for (const Caso& c : {Caso{0, "PITCH 0"}, Caso{-0.0, "PITCH 0"}, Caso{1, "PITCH +1"},
                          Caso{-1, "PITCH -1"}, Caso{12, "PITCH +12"}})
        EXPECT_EQ(VistaMicrofono::textoPitch(c.v), QString::fromUtf8(c.texto)) << c.v;
}

TEST(VistaMicrofono, EnlazadaAlMotorYArribaALaIzquierda) {
    MotorPrueba m;
    sinKits(m);
    VistaMicrofono v(m.motor());
    mostrar(v, {600, 300});
    // The content keeps to the top-left corner of a larger panel.
    const QPointF arriba = en(v.interruptor(), v, {0, 0});
    // en maps the control's own corner into the panel's coordinates. The panel is 600 × 300, so
    // centred or stretched content would exceed these limits.
    EXPECT_LT(arriba.x(), 40);
    EXPECT_LT(arriba.y(), 20);
    EXPECT_LT(en(v.pitch(), v, {0, 0}).y(), 110);
    EXPECT_EQ(v.volumen().titulo(), u"VOLUMEN"_s);
    EXPECT_EQ(v.eco().titulo(), u"ECO"_s);
    EXPECT_EQ(v.volumen().tamano(), 28);
    EXPECT_FALSE(v.volumen().bipolar());
    EXPECT_EQ(v.etiquetaEco().texto(), u"DURACIÓN DEL ECO 0.35 s"_s);
    EXPECT_EQ(v.etiquetaPitch().texto(), u"PITCH 0"_s);

    // The echo time slider stops at 0.05 and 1; pitch moves in whole semitones.
    clic(v.tiempoEco(), {0, 7});
    // The left end gives the minimum, 0.05, not 0; below, the last pixel at the right end gives
    // exactly 1.
    EXPECT_EQ(m->micEcoTiempo(), 0.05);
    EXPECT_EQ(v.etiquetaEco().texto(), u"DURACIÓN DEL ECO 0.05 s"_s);
    clic(v.tiempoEco(), {v.tiempoEco().width() - 1.0, 7});
    EXPECT_EQ(m->micEcoTiempo(), 1);
    // A single step as the slider itself makes it, so the result does not depend on pixel
    // positions: 0 to 1 here, then two steps down to -1.
    v.pitch().triggerAction(QSlider::SliderSingleStepAdd);
    EXPECT_EQ(m->micPitch(), 1);
    EXPECT_EQ(v.etiquetaPitch().texto(), u"PITCH +1"_s);
    v.pitch().triggerAction(QSlider::SliderSingleStepSub);
    v.pitch().triggerAction(QSlider::SliderSingleStepSub);
    EXPECT_EQ(m->micPitch(), -1);
    EXPECT_EQ(v.etiquetaPitch().texto(), u"PITCH -1"_s);
    // The opposite direction: the engine changes first, and label and slider follow.
    m->ponerMicEcoTiempo(0.35);
    EXPECT_EQ(v.etiquetaEco().texto(), u"DURACIÓN DEL ECO 0.35 s"_s);
    EXPECT_EQ(v.tiempoEco().valorMostrado(), 0.35);

    // The switch opens the microphone; the symbol turns red.
    const QPointF centro = en(v.simbolo(), v, {9, 6}); // the microphone's head
    // The first pass checks the closed state without touching anything; only the second clicks the
    // switch.
    for (bool activo : {false, true}) {
        if (activo) clic(v.interruptor(), {8, 8});
        EXPECT_EQ(m->micActivo(), activo);
        EXPECT_EQ(v.colorSimbolo(), activo ? Color::rojo : Color::texto2);
        for (qreal dpr : {1.0, 2.0}) {
            const QImage img = pintarDispuesto(v, dpr, Color::fondo);
            guardar(img, activo ? "microfono-activo" : "microfono", "paneles");
            // The expected colour was pinned to the state above, so this tests that the painting
            // uses it. One point serves both ratios because en takes the panel's coordinates.
            EXPECT_TRUE(cerca(en(img, centro.x(), centro.y()), v.colorSimbolo(), 12));
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
