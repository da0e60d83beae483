/*
 * Exercises the automix settings pane on a test engine: the values it shows, the preferences it
 * writes and the rows its switches bring in or take out. Each test creates an engine first, shows
 * one or two panes over it, presses their controls and reads back both the stored preferences and
 * the displayed texts. The engine's count of writes tells apart showing a value from storing it.
 */
#include "ui/automix/AjustesAutomix.h"

#include "automix/soporteAutomix.h"
#include "decks/Motor.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Interruptor.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Pasos.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/soportePaneles.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

const QString carpeta = u"automix"_s;

// The lit segment of the beat picker; -1 when none is.
int segmentoLit(const AjustesAutomix& a) {
    int lit = -1;
    // The loop goes on past the first lit segment so that a second one fails the test.
    for (int k = 0; k < a.segmentos().cuantos(); ++k)
        if (a.segmentos().segmento(k).iluminado()) {
            EXPECT_EQ(lit, -1) << "two segments lit";
            lit = k;
        }
    return lit;
}

bool visible(const QWidget& w, const QWidget& base) {
    // Asks whether the widget would show if the base were shown, so the answer depends on the rows
    // hidden inside the pane and not on the window's own state.
    return w.isVisibleTo(&base);
}

void pulsar(QWidget& w) {
    clic(w, QPointF(w.width() / 2.0, w.height() / 2.0));
}

// The pane as the page shows it: in a panel 300 wide.
struct PanelAjustes {
    // The pane must be created before the panel that is built around it, so the order of the two
    // members below matters.
    explicit PanelAjustes(Motor& m) : ajustes(new AjustesAutomix(m)), panel(ajustes) {
        mostrar(panel, QSize(300, 560));
    }
    AjustesAutomix* ajustes;
    Panel panel;
};

TEST(AjustesAutomix, ValoresPorDefectoYNingunaEscrituraAlMostrarse) {
    MotorPrueba m;
    // Counted after the engine is ready and before the pane exists, so that only writes made by
    // the pane can raise it.
    const int antes = m.ajustes->escrituras();
    PanelAjustes p(m.motor());
    const AjustesAutomix& a = *p.ajustes;
    EXPECT_EQ(m.ajustes->escrituras(), antes) << "showing the pane stores nothing";

    EXPECT_EQ(a.fusion().currentText(), u"Automatic"_s);
    EXPECT_EQ(a.fusion().count(), 11);
    EXPECT_EQ(a.fusion().itemText(10), u"Random"_s);
    EXPECT_EQ(a.fusion().width(), 130);
    EXPECT_TRUE(a.porTiempos().encendido());
    EXPECT_TRUE(visible(a.segmentos(), p.panel));
    // Counting from zero, segment 2 stands for the 16 beats named in the sentence below.
    EXPECT_EQ(segmentoLit(a), 2);
    EXPECT_EQ(a.frase().text(), u"La mezcla dura 16 tiempos y empieza al inicio de un compás."_s);
    EXPECT_FALSE(visible(a.segundos(), p.panel));
    EXPECT_EQ(a.tempo().currentText(), u"Morph"_s);
    EXPECT_EQ(a.tempo().width(), 100);
    EXPECT_TRUE(a.explicacionTempo().text().startsWith(u"Morph: la siguiente entra"_s));
    EXPECT_TRUE(a.inicioAuto().encendido());
    EXPECT_FALSE(visible(a.inicioSeg(), p.panel));
    EXPECT_TRUE(a.finAuto().encendido());
    EXPECT_FALSE(visible(a.finSeg(), p.panel));
    EXPECT_TRUE(a.usarPuntos().encendido());
    EXPECT_EQ(a.maxMinutos().texto(), u"Sin límite por canción"_s);
    EXPECT_FALSE(a.shuffle().encendido());
    EXPECT_FALSE(a.quitarAlSonar().encendido());
    // The long texts wrap inside the 300-wide column instead of widening it.
    EXPECT_LE(p.panel.width(), 300);
    // Taller than two lines of text, which proves that the explanation really wrapped.
    EXPECT_GT(a.explicacionTempo().height(), 2 * a.frase().fontMetrics().height());

    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(p.panel, dpr, Color::fondo), u"ajustes"_s, carpeta);
}

// Values no control offers are shown as they stand and never rewritten by being shown.
TEST(AjustesAutomix, ValoresGuardadosFueraDeLosControles) {
    MotorPrueba m;
    // Ten beats match no segment, and the fractions would reveal rounding: 3.9 must read as 3 and
    // 7.99 as 7.
    conPrefs(m, [](Preferencias& p) {
        p.automixTiempos = 10;
        p.automixSegundos = 10.5;
        p.automixMaxMinutos = 3.9;
        p.automixInicioAuto = false;
        p.automixInicioSeg = 7.99;
    });
    const int antes = m.ajustes->escrituras();
    PanelAjustes p(m.motor());
    const AjustesAutomix& a = *p.ajustes;
    EXPECT_EQ(segmentoLit(a), -1);
    EXPECT_EQ(a.frase().text(), u"La mezcla dura 10 tiempos y empieza al inicio de un compás."_s);
    EXPECT_EQ(a.maxMinutos().texto(), u"Máx. 3 min por canción"_s);
    EXPECT_EQ(a.inicioSeg().texto(), u"7 s tras el comienzo"_s);
    EXPECT_EQ(m.ajustes->escrituras(), antes);
    EXPECT_EQ(m->prefs().automixTiempos, 10);

    // A segment picked writes its count; the stored seconds stay as they were.
    pulsar(p.ajustes->segmentos().segmento(3));
    EXPECT_EQ(m->prefs().automixTiempos, 32);
    EXPECT_EQ(segmentoLit(a), 3);
    pulsar(p.ajustes->porTiempos());
    EXPECT_FALSE(m->prefs().automixDuracionAuto);
    // Only the text drops the fraction; the stored 10.5 must survive being shown.
    EXPECT_EQ(a.segundos().texto(), u"10 segundos"_s);
    EXPECT_EQ(m->prefs().automixSegundos, 10.5);
    EXPECT_EQ(m->prefs().automixTiempos, 32);

    // Cutting goes toward zero, so -3.5 gives -3 and not -4, and a value that is not a number
    // reads as 0.
    EXPECT_EQ(entero(-3.5), u"-3"_s);
    EXPECT_EQ(entero(std::nan("")), u"0"_s);
}

// The switches bring their rows in and out at once; the steppers stop at their bounds.
TEST(AjustesAutomix, FilasDependientesYLimitesDeLosPasos) {
    MotorPrueba m;
    PanelAjustes p(m.motor());
    AjustesAutomix& a = *p.ajustes;

    // The pane starts out counting in beats, so this first press switches to seconds.
    pulsar(a.porTiempos());
    EXPECT_FALSE(visible(a.segmentos(), p.panel));
    EXPECT_FALSE(visible(a.frase(), p.panel));
    EXPECT_TRUE(visible(a.segundos(), p.panel));
    EXPECT_EQ(a.segundos().texto(), u"10 segundos"_s);
    EXPECT_EQ(m->prefs().automixTiempos, 16) << "the beat count stays";
    pulsar(a.inicioAuto());
    EXPECT_TRUE(visible(a.inicioSeg(), p.panel));
    EXPECT_EQ(a.inicioSeg().texto(), u"0 s tras el comienzo"_s);
    pulsar(a.finAuto());
    EXPECT_TRUE(visible(a.finSeg(), p.panel));
    EXPECT_EQ(a.finSeg().texto(), u"10 s antes del final"_s);
    // One step up from no limit is a limit of one minute.
    pulsar(a.maxMinutos().mas());
    EXPECT_EQ(a.maxMinutos().texto(), u"Máx. 1 min por canción"_s);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(p.panel, dpr, Color::fondo), u"ajustes-abiertos"_s, carpeta);

    struct Caso {
        Pasos& pasos;
        // A pointer to the preference lets one loop set and read a different field for each
        // stepper.
        double Preferencias::*campo;
        double minimo, maximo;
    };
    // The switches pressed above have already brought the first three steppers into view. Only the
    // seconds have a lower bound other than 0.
    const Caso casos[] = {
        {a.segundos(), &Preferencias::automixSegundos, 2, 60},
        {a.inicioSeg(), &Preferencias::automixInicioSeg, 0, 120},
        {a.finSeg(), &Preferencias::automixFinSeg, 0, 120},
        {a.maxMinutos(), &Preferencias::automixMaxMinutos, 0, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasos.texto().toStdString());
        // Half a step below the bound: from 59.5 seconds a full step would reach 60.5, so the
        // press must stop at 60.
        conPrefs(m, [&](Preferencias& pr) { pr.*c.campo = c.maximo - 0.5; });
        pulsar(c.pasos.mas());
        EXPECT_EQ(m->prefs().*c.campo, c.maximo);
        const int escrituras = m.ajustes->escrituras();
        pulsar(c.pasos.mas());
        EXPECT_EQ(m->prefs().*c.campo, c.maximo);
        EXPECT_EQ(m.ajustes->escrituras(), escrituras) << "a press at the bound writes nothing";
        // One step above the lower bound: with the seconds, 3 goes to 2, a second press stays at
        // 2, and a press up returns to 3, so the bound does not block the way back.
        conPrefs(m, [&](Preferencias& pr) { pr.*c.campo = c.minimo + 1; });
        pulsar(c.pasos.menos());
        EXPECT_EQ(m->prefs().*c.campo, c.minimo);
        pulsar(c.pasos.menos());
        EXPECT_EQ(m->prefs().*c.campo, c.minimo);
        pulsar(c.pasos.mas());
        EXPECT_EQ(m->prefs().*c.campo, c.minimo + 1);
    }
}

// The page's pane and the preferences window's follow one record.
TEST(AjustesAutomix, DosPanelesVanAlaPar) {
    MotorPrueba m;
    // Both panes share one engine; changes are made in the first and looked for in the second.
    PanelAjustes uno(m.motor()), otro(m.motor());
    AjustesAutomix& a = *uno.ajustes;
    const AjustesAutomix& b = *otro.ajustes;

    pulsar(a.shuffle());
    EXPECT_TRUE(m->prefs().automixShuffle);
    EXPECT_TRUE(b.shuffle().encendido());
    // Qt emits this signal when the user picks an entry, not when code sets the index, so emitting
    // it by hand stands for a choice. Entry 1 must store sync.
    emit a.tempo().activated(1);
    EXPECT_EQ(m->prefs().automixTempo, AjusteTempoAutomix::sync);
    EXPECT_EQ(b.tempo().currentText(), u"Sync"_s);
    EXPECT_EQ(b.explicacionTempo().text(),
              u"Sync: la siguiente se queda al tempo de la anterior (su pitch cambia)."_s);
    emit a.fusion().activated(4);
    EXPECT_EQ(m->prefs().automixTransicion, TransicionAutomix::eco);
    EXPECT_EQ(b.fusion().currentText(), u"Echo"_s);
    pulsar(a.segmentos().segmento(0));
    EXPECT_EQ(segmentoLit(b), 0);
    // The first segment stands for 8 beats, and the other pane must build its sentence from that
    // same count.
    EXPECT_EQ(b.frase().text(), AjustesAutomix::fraseTiempos(8));
    pulsar(a.finAuto());
    EXPECT_TRUE(visible(b.finSeg(), otro.panel));
    pulsar(a.quitarAlSonar());
    EXPECT_TRUE(b.quitarAlSonar().encendido());
    // Neither pane has been set to this choice here, so its text is asked for directly.
    EXPECT_EQ(AjustesAutomix::explicacion(AjusteTempoAutomix::no), u"Off: no se toca el tempo."_s);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
