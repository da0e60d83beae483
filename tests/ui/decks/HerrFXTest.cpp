#include "ui/decks/HerrFX.h"

#include "decks/Deck.h"
#include "decks/soportePlatos.h"
#include "soportePaneles.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/MenuEfecto.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/PadXY.h"
#include "ui/decks/SlotFXVista.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

TEST(HerrFX, UnaPestanaNuevaMuestraLasRanurasDelPlatoEnManual) {
    MotorPrueba m;
    sinKits(m);
    Deck& deck = *m->decks()[1];
    deck.ponerSlotFX(2, {u"Flanger"_s, true, 0.4, 0.6});
    HerrFX tab(deck);
    mostrar(tab, {380, 130});
    EXPECT_EQ(tab.modo(), HerrFX::manual);
    EXPECT_TRUE(tab.segmento(0).iluminado());
    EXPECT_FALSE(tab.segmento(2).iluminado());
    EXPECT_TRUE(tab.slot(0).isVisible());
    EXPECT_FALSE(tab.padXY().isVisible());
    EXPECT_EQ(tab.slot(2).boton().color(), Color::deckB);
    EXPECT_TRUE(tab.slot(2).boton().iluminado());
    EXPECT_EQ(tab.slot(1).menu().width(), SlotFXVista::anchoMenu);

    clic(tab.slot(0).boton(), {15, 8});
    EXPECT_EQ(deck.fx()[0], (SlotFX{u"Echo"_s, true, 0.6, 0.5}));
    EXPECT_EQ(deck.fx()[2], (SlotFX{u"Flanger"_s, true, 0.4, 0.6}));
}

// The effects tab of a loaded deck, shown.
struct Fijo {
    MotorPrueba m;
    Deck& deck = cargarConTempo(sinKits(m), 0, 120, 4);
    HerrFX tab{deck};
    Fijo() { mostrar(tab, {380, 130}); }
};

TEST(HerrFX, ElPadTocaLaPrimeraRanuraYLaDejaApagadaConCeros) {
    Fijo f;
    Deck& deck = f.deck;
    HerrFX& tab = f.tab;
    clic(tab.segmento(HerrFX::pad), {20, 8});
    EXPECT_EQ(tab.modo(), HerrFX::pad);
    ASSERT_TRUE(tab.padXY().isVisible());
    EXPECT_EQ(tab.padXY().height(), HerrFX::altoPad);
    EXPECT_EQ(tab.leyenda().text(), u"Efecto del pad: Echo"_s);

    PadXY& pad = tab.padXY();
    presionar(pad, {pad.width() * 1.0, 0}); // the top-right corner
    EXPECT_EQ(deck.fx()[0], (SlotFX{u"Echo"_s, true, 1, 1}));
    soltar(pad, {pad.width() * 1.0, 0});
    EXPECT_EQ(deck.fx()[0], (SlotFX{u"Echo"_s, false, 0, 0}));
    EXPECT_EQ(tab.leyenda().text(), u"Efecto del pad: Echo"_s);

    deck.ponerSlotFX(0, {u"Phaser"_s, false, 0, 0});
    EXPECT_EQ(tab.leyenda().text(), u"Efecto del pad: Phaser"_s);
    // Back in "Manual" the first slot's sliders show the zeros the release left.
    clic(tab.segmento(HerrFX::manual), {20, 8});
    EXPECT_EQ(tab.slot(0).mezcla().value(), 0);
}

TEST(HerrFX, SostenerCrushLoEnciendeYSoltarloLoApaga) {
    Fijo f;
    Deck& deck = f.deck;
    HerrFX& tab = f.tab;
    tab.ponerModo(HerrFX::instant);
    BotonMantener& crush = tab.botonInstant(3);
    EXPECT_EQ(crush.texto(), u"Crush"_s);
    EXPECT_EQ(crush.height(), 46);
    presionar(crush, {10, 20});
    EXPECT_TRUE(deck.instantActivo()[3]);
    EXPECT_TRUE(crush.activo());
    EXPECT_FALSE(deck.instantActivo()[2]);
    soltar(crush, {300, 200});
    EXPECT_FALSE(deck.instantActivo()[3]);
    EXPECT_FALSE(crush.iluminado());
}

TEST(HerrFX, LosControlesSostenidosSueltanAlIrseLaPestanaYNadaLlamaAUnPlatoIdo) {
    std::optional<MotorPrueba> m(std::in_place);
    sinKits(*m);
    Deck& deck = cargarConTempo(*m, 0, 120, 4);
    {
        QWidget ventana;
        auto tab = std::make_unique<HerrFX>(deck, &ventana);
        mostrar(ventana, {380, 130});
        tab->ponerModo(HerrFX::pad);
        presionar(tab->padXY(), {10, 10});
        EXPECT_TRUE(deck.fx()[0].activo);
        tab.reset(); // destroyed while held: the pad lets go
        EXPECT_FALSE(deck.fx()[0].activo);

        tab = std::make_unique<HerrFX>(deck, &ventana);
        tab->ponerModo(HerrFX::instant);
        tab->show();
        presionar(tab->botonInstant(0), {10, 10});
        EXPECT_TRUE(deck.instantActivo()[0]);
        tab->ponerModo(HerrFX::pad); // the page is hidden
        EXPECT_FALSE(deck.instantActivo()[0]);
        presionar(tab->padXY(), {10, 10});
        m.reset(); // the engine and its decks go first
        tab.reset();
    }
}

// Where a slider's light cap is drawn across its middle row in `img` (a picture of `base`), as
// a share of its travel; -1 without one.
double tapaDeslizador(const QImage& img, const Deslizador& d, const QWidget& base) {
    const QRectF z = zonaDe(d, base);
    const qreal k = img.devicePixelRatio();
    const int y = int(z.center().y() * k);
    int desde = -1, hasta = -1;
    for (int x = int(z.left() * k); x < int(z.right() * k); ++x)
        if (cerca(img.pixelColor(x, y), Color::rgb(0.88, 0.88, 0.88), 6)) {
            if (desde < 0) desde = x;
            hasta = x;
        }
    if (desde < 0) return -1;
    // The cap, 10 across, runs from its half at the left end to its half at the right.
    const double centro = (desde + hasta + 1) / 2.0 / k - z.left();
    return (centro - 5) / (d.width() - 10);
}

// Each mode drawn with the deck's state: the chosen mode's segment lit; in "Manual" each
// slot's "ON" lit as the slot is on and its sliders' caps at its amounts; in "Instant" only
// the held effect lit; in "Pad" the knob where the pad is held and its caption.
TEST(HerrFX, ImagenesDeSusTresModos) {
    Fijo f;
    f.deck.ponerSlotFX(0, {u"Echo"_s, true, 0.6, 0.5});
    f.deck.ponerSlotFX(1, {u"Bit crusher"_s, false, 0.3, 0.8});
    HerrFX& tab = f.tab;
    const char* nombres[] = {"herr-fx-manual", "herr-fx-instant", "herr-fx-pad"};
    const QPointF sujeto{250, 20};
    for (int modo : {0, 1, 2}) {
        tab.ponerModo(modo);
        if (modo == HerrFX::instant) presionar(tab.botonInstant(1), {10, 10});
        if (modo == HerrFX::pad) presionar(tab.padXY(), sujeto);
        for (qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << nombres[modo] << " at " << dpr << "x");
            const QImage img = pintarDispuesto(tab, dpr);
            guardar(img, nombres[modo], "paneles");
            for (int m : {0, 1, 2})
                EXPECT_EQ(pintadoEncendido(img, tab.segmento(m), tab), m == modo) << m;
            if (modo == HerrFX::manual) {
                for (int i = 0; i < 3; ++i) {
                    const SlotFX& s = f.deck.fx()[size_t(i)];
                    const SlotFXVista& v = tab.slot(i);
                    EXPECT_EQ(pintadoEncendido(img, v.boton(), tab),
                              s.activo && s.nombre.has_value())
                        << i;
                    EXPECT_NEAR(tapaDeslizador(img, v.mezcla(), tab), s.mezcla, 0.04) << i;
                    EXPECT_NEAR(tapaDeslizador(img, v.parametro(), tab), s.parametro, 0.04) << i;
                }
            }
            if (modo == HerrFX::instant) {
                for (int i = 0; i < 6; ++i)
                    EXPECT_EQ(pintadoEncendido(img, tab.botonInstant(i), tab), i == 1) << i;
            }
            if (modo == HerrFX::pad) {
                const QPointF p = zonaDe(tab.padXY(), tab).topLeft() + sujeto;
                EXPECT_TRUE(cerca(en(img, p.x(), p.y()), Color::morado, 12)) << "the knob";
                EXPECT_FALSE(cerca(en(img, p.x() - 40, p.y()), Color::morado, 60));
                EXPECT_GT(tinta(img, zonaDe(tab.leyenda(), tab)), 40) << "the caption";
            }
        }
        if (modo == HerrFX::instant) soltar(tab.botonInstant(1), {10, 10});
        if (modo == HerrFX::pad) soltar(tab.padXY(), sujeto);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
