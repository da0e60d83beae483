/*
 * Clicks, holds and drags the transport buttons and the pitch column over a deck loaded in a test
 * engine. Most checks go both ways: a control must change the deck, and a change made on the deck
 * or in the preferences must show in the control. The CUE tests treat press and release as
 * separate events, because each reads Ctrl for itself and a hold can also end without a release.
 * Every test builds its own engine, so no deck state passes between them.
 */
#include "ui/decks/Transporte.h"

#include "decks/soportePlatos.h"
#include "soportePaneles.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Fader.h"
#include "ui/decks/ColumnaPitch.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

// Goes through QRectF because QRect::center() rounds to whole pixels.
QPointF medio(const QWidget& w) {
    return QRectF(w.rect()).center();
}

// Tells whether slip is running at this moment, which is not the deck.slip() setting that the SLIP
// button toggles. The flag is read inside candado.con.
bool slipCorriendo(const Deck& d) {
    return d.rt().candado.con([&] { return d.rt().slipActivo; });
}

TEST(Transporte, CueOyeCtrlAlPresionarYAlSoltarPorSeparado) {
    MotorPrueba m;
    Deck& deck = cargarConTempo(sinKits(m), 0, 120, 10);
    // The cue is set at 2 s and the deck then moved to 5 s, so that a jump back to the cue can be
    // told from staying put.
    deck.buscar(2);
    deck.cueSet();
    deck.buscar(5);
    Transporte t(deck);
    mostrar(t, {360, 70});
    BotonMantener& cue = t.cue();

    // Ctrl only at the release: the press jumps to the cue without forced slip, the release
    // is a slip release, which leaves the deck playing on.
    presionar(cue, medio(cue));
    EXPECT_TRUE(deck.tocando());
    EXPECT_FALSE(slipCorriendo(deck));
    m.segundos(0.5);
    // Sent through raton so that the release alone carries Ctrl. The held buttons are NoButton,
    // since the left one is already up when a release arrives.
    raton(cue, QEvent::MouseButtonRelease, medio(cue), Qt::LeftButton, Qt::NoButton,
          Qt::ControlModifier);
    EXPECT_TRUE(deck.tocando());

    // Without Ctrl the deck that was stopped goes back to the cue and stops.
    deck.pausar(false);
    // A whole click on a stopped deck: the press starts it from the cue, the release brings it
    // back to exactly 2 s.
    clic(cue, medio(cue));
    EXPECT_FALSE(deck.tocando());
    EXPECT_DOUBLE_EQ(deck.posicion(), 2);

    // Ctrl only at the press: slip runs under the held cue.
    presionar(cue, medio(cue), Qt::ControlModifier);
    EXPECT_TRUE(slipCorriendo(deck));
    // The release carries no Ctrl, so it ends as a plain one and stops the deck even though the
    // press started slip.
    soltar(cue, medio(cue));
    EXPECT_FALSE(deck.tocando());
    EXPECT_EQ(cue.toolTip(),
              "Vuelve al cue. Mantén con el plato parado para escuchar desde ahí. Ctrl = slip");
}

TEST(Transporte, UnCueSostenidoOcultoDesactivadoODestruidoSuelta) {
    MotorPrueba m;
    Deck& deck = cargarConTempo(sinKits(m), 0, 120, 10);
    for (int caso = 0; caso < 3; ++caso) {
        // Each case has to start from a stopped deck, otherwise playback left by an earlier one
        // could pass for the effect of this press.
        deck.pausar(false);
        deck.buscar(0);
        QWidget ventana;
        // The window owns the transport and deletes it at the end of the turn. In case 2 the
        // explicit delete takes it out of its parent first, so it is not deleted twice.
        auto* t = new Transporte(deck, &ventana);
        ventana.resize(360, 70);
        t->resize(360, 70);
        ventana.show();
        presionar(t->cue(), medio(t->cue()));
        // Shows that the hold did start playback; without this the check for a stopped deck below
        // would prove nothing.
        ASSERT_TRUE(deck.tocando()) << caso;
        if (caso == 0) t->hide();
        if (caso == 1) t->setEnabled(false);
        if (caso == 2) delete t;
        EXPECT_FALSE(deck.tocando()) << caso;
    }
}

TEST(Transporte, LosBotonesManejanElPlato) {
    MotorPrueba m;
    Deck& deck = cargarConTempo(sinKits(m), 0, 120, 10);
    Transporte t(deck);
    mostrar(t, {360, 70});
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(t, dpr), "transporte", "plato");

    clic(t.play(), medio(t.play()));
    EXPECT_TRUE(deck.tocando());
    EXPECT_EQ(t.play().texto(), "❚❚");
    EXPECT_TRUE(t.play().iluminado());
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(t, dpr), "transporte-tocando", "plato");

    // The bend lasts only as long as the button is held, so it is read between press and release.
    presionar(t.bendArriba(), medio(t.bendArriba()));
    EXPECT_GT(deck.bend(), 0);
    soltar(t.bendArriba(), medio(t.bendArriba()));
    EXPECT_EQ(deck.bend(), 0);

    // KEY and SLIP toggle (key lock starts on).
    ASSERT_TRUE(deck.keyLock());
    clic(t.key(), medio(t.key()));
    clic(t.slip(), medio(t.slip()));
    EXPECT_FALSE(deck.keyLock());
    EXPECT_FALSE(t.key().iluminado());
    EXPECT_TRUE(deck.slip());
    EXPECT_TRUE(t.slip().iluminado());

    // The key shift stops at ±12 and reads "0", "+3", "-2".
    EXPECT_EQ(t.transponer().text(), "0");
    for (int i = 0; i < 3; ++i)
        clic(t.sostenido(), medio(t.sostenido()));
    EXPECT_EQ(t.transponer().text(), "+3");
    // Set on the deck, not by a click: the label must follow changes that come from elsewhere.
    deck.ponerTransponer(-2);
    EXPECT_EQ(t.transponer().text(), "-2");
    deck.ponerTransponer(-12);
    clic(t.bemol(), medio(t.bemol()));
    EXPECT_EQ(deck.transponer(), -12);
    deck.ponerTransponer(12);
    clic(t.sostenido(), medio(t.sostenido()));
    EXPECT_EQ(deck.transponer(), 12);

    clic(t.expulsar(), medio(t.expulsar()));
    EXPECT_FALSE(deck.pista().has_value());
}

// Finds a range by its exact menu text, which has a space before the percent sign, unlike the
// button's "±10%". ADD_FAILURE is used because FAIL() returns no value and cannot stand in a
// function that returns one.
QAction* item(ColumnaPitch& c, const QString& texto) {
    for (QAction* a : c.menuRango().actions())
        if (a->text() == texto) return a;
    ADD_FAILURE() << "no item " << texto.toStdString();
    return nullptr;
}

TEST(ColumnaPitch, ElMenuDeRangoLimitaElPitchSoloSiEsMasEstrecho) {
    MotorPrueba m;
    Deck& deck = cargarConTempo(sinKits(m), 0, 120, 10);
    ColumnaPitch c(deck);
    mostrar(c, {48, 200});
    QStringList textos;
    for (QAction* a : c.menuRango().actions())
        textos << a->text();
    EXPECT_EQ(textos, (QStringList{"±6 %", "±8 %", "±10 %", "±16 %", "±25 %", "±50 %", "±75 %"}));

    struct Caso {
        double pitch;
        QString item;
        double pitchDespues, rangoDespues;
    };
    // Every row starts at ±8 %. Choosing ±6 % cuts 0.075 to 0.06 and -0.075 to -0.06, while 0.06
    // fits and stays; choosing ±16 % widens the range to 0.16 and leaves 0.075 alone.
    const Caso casos[] = {
        {0.06, "±6 %", 0.06, 0.06},    {0.075, "±6 %", 0.06, 0.06},   {-0.075, "±6 %", -0.06, 0.06},
        {0.075, "±16 %", 0.075, 0.16}, {0.075, "±75 %", 0.075, 0.75},
    };
    for (const Caso& k : casos) {
        // Undoes the range left by the previous row before the new pitch is set.
        deck.ponerRango(0.08);
        deck.ponerPitch(k.pitch);
        item(c, k.item)->trigger();
        EXPECT_DOUBLE_EQ(deck.pitch(), k.pitchDespues) << k.item.toStdString();
        EXPECT_DOUBLE_EQ(deck.rango(), k.rangoDespues) << k.item.toStdString();
        EXPECT_EQ(c.fader().opciones().maximo, k.rangoDespues);
    }
    item(c, "±10 %")->trigger();
    EXPECT_EQ(c.botonRango().text(), "±10%");

    // Two decimals and always a sign, zero included: 0.0345 × 100 reads "+3.45%".
    const std::pair<double, const char*> lecturas[] = {
        {-0.0005, "-0.05%"}, {0, "+0.00%"}, {0.0345, "+3.45%"}};
    for (const auto& [p, texto] : lecturas) {
        deck.ponerPitch(p);
        EXPECT_EQ(c.lectura().text(), texto);
    }
    deck.ponerPitch(0.03);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(c, dpr), "columna-pitch", "plato");
}

TEST(ColumnaPitch, ElFaderSeInvierteConLaPreferenciaYSeRestablece) {
    MotorPrueba m;
    Deck& deck = cargarConTempo(sinKits(m), 0, 120, 10);
    // First pass: the preference is already on when the column is built. Second pass: it is off at
    // first and turned on later, and the existing fader must pick it up.
    for (bool antes : {true, false}) {
        Preferencias p = m->prefs();
        p.invertirPitch = antes;
        m->ponerPrefs(p);
        ColumnaPitch c(deck);
        mostrar(c, {48, 200});
        if (!antes) {
            // The preference changed while the column is shown.
            p.invertirPitch = true;
            m->ponerPrefs(p);
        }
        EXPECT_TRUE(c.fader().opciones().invertido);
        // Dragging up slows the deck.
        Fader& f = c.fader();
        // From the middle to the top edge is the full travel, so the pitch lands on the end of the
        // range, negative because the fader is inverted.
        arrastrar(f, {17, f.height() / 2.0}, {17, 0});
        EXPECT_DOUBLE_EQ(deck.pitch(), -deck.rango()) << antes;

        // A double click on the fader and the "0" button both reset the tempo.
        dobleClic(f, {17, 10});
        EXPECT_EQ(deck.pitch(), 0);
        // Moves the tempo away from 0 again, so that the button has something to reset.
        deck.ponerPitch(0.05);
        clic(c.cero(), medio(c.cero()));
        EXPECT_EQ(deck.pitch(), 0);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
