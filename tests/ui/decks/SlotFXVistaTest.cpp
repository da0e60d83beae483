#include "ui/decks/SlotFXVista.h"

#include "decks/Deck.h"
#include "decks/soportePlatos.h"
#include "soportePaneles.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/MenuEfecto.h"
#include "ui/decks/BarraFX.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/FXPlato.h"
#include "ui/decks/enlacesFX.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

SlotFX slot(std::optional<QString> nombre, bool activo) {
    return {nombre, activo, 0.3, 0.7};
}

TEST(SlotFXVista, ElBotonOnComoTabla) {
    struct Caso {
        SlotFX antes;
        bool litAntes;
        SlotFX despues;
        bool litDespues;
    };
    const Caso casos[] = {
        // An empty slot that is off starts an echo.
        {slot({}, false), false, slot(u"Echo"_s, true), true},
        // On without an effect ("Ninguno" chosen while on): "Echo", switched off, still dark.
        {slot({}, true), false, slot(u"Echo"_s, false), false},
        // With an effect it only toggles.
        {slot(u"Flanger"_s, false), false, slot(u"Flanger"_s, true), true},
        {slot(u"Flanger"_s, true), true, slot(u"Flanger"_s, false), false},
    };
    for (const Caso& c : casos) {
        SlotFX s = c.antes;
        SlotFXVista v(enlazarLocal(&s), Color::deckB);
        v.resize(v.sizeHint());
        EXPECT_EQ(v.boton().iluminado(), c.litAntes);
        clic(v.boton(), {15, 8});
        EXPECT_EQ(s, c.despues) << c.antes.nombre.value_or("—").toStdString() << c.antes.activo;
        EXPECT_EQ(v.boton().iluminado(), c.litDespues);
    }
    // The second click on the slot that stayed dark switches it on.
    SlotFX s = slot({}, true);
    SlotFXVista v(enlazarLocal(&s));
    clic(v.boton(), {15, 8});
    clic(v.boton(), {15, 8});
    EXPECT_EQ(s, slot(u"Echo"_s, true));
    EXPECT_TRUE(v.boton().iluminado());
}

TEST(SlotFXVista, LasEdicionesEscribenLaRanuraEnteraYSiguenAlPlato) {
    MotorPrueba m;
    sinKits(m);
    Deck& deck = *m->decks()[0];
    deck.ponerSlotFX(1, slot(u"Phaser"_s, true));
    SlotFXVista v(enlaceSlotFX(deck, 1), Color::deckA);
    mostrar(v, {360, 20});
    EXPECT_EQ(v.menu().width(), SlotFXVista::anchoMenu);
    EXPECT_EQ(v.menu().rotulo(), u"Phaser"_s);
    EXPECT_EQ(v.mezcla().toolTip(), u"Mezcla (dry/wet)"_s);
    EXPECT_EQ(v.parametro().toolTip(), u"Parámetro"_s);
    EXPECT_EQ(v.mezcla().value(), 300);

    // A click at the right end of the mix slider brings it to 1 at once.
    clic(v.mezcla(), {v.mezcla().width() - 1.0, 7});
    EXPECT_EQ(deck.fx()[1], (SlotFX{u"Phaser"_s, true, 1.0, 0.7}));
    clic(v.parametro(), {0, 7});
    EXPECT_EQ(deck.fx()[1], (SlotFX{u"Phaser"_s, true, 1.0, 0.0}));
    EXPECT_EQ(deck.fx()[0], SlotFX{});
    EXPECT_EQ(deck.fx()[2], SlotFX{});

    // "Ninguno" empties the name only; the deck's change moves the sliders.
    v.menu().menu().actions().front()->trigger();
    EXPECT_EQ(deck.fx()[1], (SlotFX{std::nullopt, true, 1.0, 0.0}));
    EXPECT_EQ(v.menu().rotulo(), u"FX"_s);
    EXPECT_FALSE(v.boton().iluminado());
    deck.ponerSlotFX(1, slot(u"Gate"_s, false));
    EXPECT_EQ(v.mezcla().value(), 300);
    EXPECT_EQ(v.parametro().value(), 700);

    SlotFXVista compacto(enlaceSlotFX(deck, 0), Color::deckA, true);
    EXPECT_EQ(compacto.menu().width(), SlotFXVista::anchoMenuCompacto);
}

TEST(BarraFX, BloquesDePlatoLuegoElMasterYCadaRanuraEscribeSoloSuElemento) {
    MotorPrueba m;
    sinKits(m);
    Deck& d1 = *m->decks()[0];
    Deck& d2 = *m->decks()[1];
    m->ponerFxMaster({slot(u"Reverb"_s, true), slot(u"Gate"_s, false)});
    d1.ponerSlotFX(0, slot(u"Echo"_s, true));
    d2.ponerSlotFX(2, slot(u"Flanger"_s, true));

    BarraFX barra(m.motor(), {&d1, &d2});
    mostrar(barra, {1100, 70});
    ASSERT_EQ(barra.numPlatos(), 2);
    EXPECT_EQ(barra.plato(0).titulo().texto(), u"FX PLATO 1"_s);
    EXPECT_EQ(barra.plato(1).titulo().texto(), u"FX PLATO 2"_s);
    EXPECT_EQ(barra.plato(1).titulo().color(), Color::deckB);
    EXPECT_EQ(barra.master().titulo().texto(), u"FX MASTER"_s);
    EXPECT_EQ(barra.master().titulo().color(), Color::blanco);
    EXPECT_EQ(barra.plato(0).numSlots(), 3);
    EXPECT_EQ(barra.master().numSlots(), 2);
    EXPECT_LE(barra.master().maximumWidth(), BarraFX::anchoMaximoMaster);
    EXPECT_EQ(barra.master().slot(0).menu().width(), SlotFXVista::anchoMenuCompacto);

    // The mix slider of master slot 2 changes element 1 only.
    Deslizador& mezcla = barra.master().slot(1).mezcla();
    clic(mezcla, {mezcla.width() - 1.0, 7});
    EXPECT_EQ(m->fxMaster()[0], slot(u"Reverb"_s, true));
    EXPECT_EQ(m->fxMaster()[1], (SlotFX{u"Gate"_s, false, 1.0, 0.7}));
    // "ON" of deck 2's third slot switches that slot only.
    clic(barra.plato(1).slot(2).boton(), {15, 8});
    EXPECT_EQ(d2.fx()[2], slot(u"Flanger"_s, false));
    EXPECT_EQ(d1.fx()[0], slot(u"Echo"_s, true));

    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintarDispuesto(barra, dpr, Color::fondo);
        guardar(img, "barra-fx", "paneles");
        EXPECT_TRUE(cerca(en(img, 3, 35), Color::panel2)); // the strip's own fill
        // Lit "ON" buttons in their deck's colour, and white in the master block.
        const QPointF a = en(barra.plato(0).slot(0).boton(), barra, {4, 8});
        EXPECT_TRUE(cerca(en(img, a.x(), a.y()), Color::deckA));
        const QPointF b = en(barra.master().slot(0).boton(), barra, {4, 8});
        EXPECT_TRUE(cerca(en(img, b.x(), b.y()), Color::blanco));
    }

    // No decks: only the master block.
    BarraFX sola(m.motor(), {});
    EXPECT_EQ(sola.numPlatos(), 0);
    EXPECT_EQ(sola.master().numSlots(), 2);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
