// The visual-effect slots of the video page: the slot's menu, "ON" and sliders as a table,
// the colours of the decks' and the program's slots, and the line of the audio-driven effect.

#include "ui/video/EfectosVideoPanel.h"

#include "../controls/Lienzo.h"
#include "../decks/soportePaneles.h"
#include "decks/Deck.h"
#include "decks/VideoMotor.h"
#include "decks/soportePlatos.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Etiqueta.h"
#include "ui/decks/Deslizador.h"
#include "ui/video/SlotVisualVista.h"
#include "ui/video/VisualesPlato.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

// The default slot: no effect, switched off, amount 1 and parameter 0.5. It serves both as a
// starting state and as what "Ninguno" must leave behind.
constexpr SlotVisual vacio{};

TEST(SlotVisualVista, LaRanuraComoTabla) {
    // Each case starts from a slot, makes one move, a menu entry or a press of "ON", and compares
    // the whole slot with the expected one. Unexpected changes to the amount or the parameter
    // therefore fail too.
    struct Caso {
        const char* que;
        SlotVisual antes;
        const char* entrada; // a menu entry, or none: press "ON"
        SlotVisual despues;
        const char* titulo;
        bool lit;
    };
    // Amount and parameter differ from the defaults of 1 and 0.5, so the case that lights this
    // slot shows that "ON" leaves them alone.
    const SlotVisual radial{EfectoVisual::radialBlur, false, 0.3, 0.9};
    // Its 1.0 and 0.5 are the default values, which is why it can also be the result of pressing
    // "ON" on an empty slot.
    const SlotVisual kal{EfectoVisual::kaleidoscope, true, 1.0, 0.5};
    const Caso casos[] = {
        {"an empty slot gets Kaleidoscope, on", vacio, nullptr, kal, "Kaleidoscope", true},
        {"Radial blur chosen stays off",
         vacio,
         "Radial blur",
         {EfectoVisual::radialBlur},
         "Radial blur",
         false},
        {"then ON lights it",
         radial,
         nullptr,
         {EfectoVisual::radialBlur, true, 0.3, 0.9},
         "Radial blur",
         true},
        {"ON again switches off and keeps the effect",
         kal,
         nullptr,
         {EfectoVisual::kaleidoscope, false},
         "Kaleidoscope",
         false},
        {"Ninguno clears a lit slot and switches it off", kal, "Ninguno", vacio, "Efecto", false},
        {"on without an effect: Kaleidoscope, off",
         {std::nullopt, true},
         nullptr,
         {EfectoVisual::kaleidoscope, false},
         "Kaleidoscope",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SlotVisual s = c.antes;
        // The view is bound to a local slot, so no engine is needed. The slot is declared first
        // and thus outlives the view that writes to it.
        SlotVisualVista v(enlazarLocal(&s), Color::deckA);
        mostrar(v, v.sizeHint());
        if (c.entrada) {
            QAction* a = accion(v.entradas(), QString::fromUtf8(c.entrada));
            ASSERT_NE(a, nullptr);
            a->trigger();
        } else {
            clic(v.boton(), {5, 5});
        }
        EXPECT_EQ(s, c.despues);
        // The menu's title and the light are checked apart from the slot, since the view could
        // write the right value and still show the old one.
        EXPECT_EQ(v.menu().text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(v.boton().iluminado(), c.lit);
    }
}

TEST(SlotVisualVista, UnaRanuraVaciaYSuMenu) {
    SlotVisual s;
    SlotVisualVista v(enlazarLocal(&s), Color::deckA);
    EXPECT_EQ(v.menu().text(), u"Efecto"_s);
    EXPECT_EQ(v.menu().width(), SlotVisualVista::anchoMenu);
    EXPECT_FALSE(v.boton().iluminado());
    EXPECT_DOUBLE_EQ(v.cantidad().valorMostrado(), 1.0);
    EXPECT_DOUBLE_EQ(v.parametro().valorMostrado(), 0.5);
    EXPECT_EQ(v.cantidad().toolTip(), u"Cantidad"_s);
    EXPECT_EQ(v.parametro().toolTip(), u"Parámetro"_s);
    // "Ninguno" and the eleven effects a slot may hold, never the audio-driven ones.
    EXPECT_EQ(textos(v.entradas()),
              (QStringList{u"Ninguno"_s, u"Grid EQ"_s, u"Kaleidoscope"_s, u"Circle Splash"_s,
                           u"Mosaic"_s, u"Edges"_s, u"Invert"_s, u"Tiles"_s, u"Splash"_s,
                           u"RGB offset"_s, u"Ripples"_s, u"Radial blur"_s}));
}

TEST(EfectosVideoPanel, PlatosEnSusColoresElMasterEnBlancoYLaLineaAV) {
    MotorPrueba m;
    sinKits(m);
    cargarConTempo(m, 0, 120, 4);
    EfectosVideoPanel p(m.motor(), m->video());
    mostrar(p, p.sizeHint());
    for (int i = 0; i < 2; ++i) {
        // Decks count from 0 in the code and from 1 on screen: plato(0) is titled "PLATO 1".
        EXPECT_EQ(p.plato(i).titulo().texto(), u"PLATO "_s + QString::number(i + 1));
        EXPECT_EQ(p.plato(i).titulo().color(), Color::deck(i));
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(p.plato(i).slot(k).boton().color(), Color::deck(i));
            EXPECT_EQ(p.master(k).boton().color(), Color::blanco);
        }
    }
    // Each slot writes its own element.
    clic(p.plato(1).slot(1).boton(), {5, 5});
    clic(p.master(0).boton(), {5, 5});
    const SlotVisual kal{EfectoVisual::kaleidoscope, true};
    // The presses hit the second slot of the second deck and the first slot of the program.
    // Comparing all slots, the untouched ones too, would reveal a mix-up of deck, index or target.
    EXPECT_EQ(m->deck(1).visuales(), (Deck::SlotsVisuales{vacio, kal}));
    EXPECT_EQ(m->deck(0).visuales(), (Deck::SlotsVisuales{vacio, vacio}));
    EXPECT_EQ(m->video().visualesMaster(), (std::array{kal, vacio}));

    Deck& deck = m->deck(0);
    QLabel& av = p.plato(0).lineaAV();
    // isHidden looks at the label's own state, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(av.isHidden());
    // The effect goes into the deck's FX slots, not its visual ones, and nothing is called on the
    // panel: the line has to follow the deck by itself.
    deck.ponerSlotFX(1, {u"Strobe AV"_s, true, 1, 0.5});
    EXPECT_FALSE(av.isHidden());
    EXPECT_EQ(av.text(), u"AV activo: Strobe AV"_s);
    EXPECT_EQ(av.palette().color(QPalette::WindowText), Color::morado);
    EXPECT_TRUE(p.plato(1).lineaAV().isHidden());
    // The same effect stays in the slot but is switched off, so the line depends on the effect
    // being on, not just chosen.
    deck.ponerSlotFX(1, {u"Strobe AV"_s, false, 1, 0.5});
    EXPECT_TRUE(av.isHidden());
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(p, dpr), u"slots"_s, u"video/pagina"_s);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
