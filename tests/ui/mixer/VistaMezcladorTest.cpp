/*
 * Checks the full and the compact mixer against a real engine: how they lay out their strips, and
 * how their controls follow and change the decks' mix state, the master controls and the
 * preferences. Tests go both ways, setting a value in the engine and reading the widget, or
 * clicking and dragging a widget and reading the engine. The crossfader tests also advance the
 * engine step by step to follow an automatic transition. The last test renders both mixers with
 * one to four decks and compares the pixels with each deck's state.
 */
#include "ui/mixer/VistaMezclador.h"

#include "automix/Automix.h"
#include "decks/ControlesMezcla.h"
#include "decks/Medidor.h"
#include "decks/soportePlatos.h"
#include "ui/controls/BarraProgreso.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonSimbolo.h"
#include "ui/controls/CrossfaderVista.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/soportePaneles.h"
#include "ui/mixer/CanalCompacto.h"
#include "ui/mixer/CanalMezcla.h"
#include "ui/mixer/ColumnaMaster.h"
#include "ui/mixer/CrossfaderConFlechas.h"
#include "ui/mixer/MezcladorCompacto.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

// Delivers only the pending layout requests, which is enough for child geometry to be valid on
// return without running the rest of the event queue.
void mostrarMezclador(QWidget& w, QSize tam) {
    w.resize(tam);
    w.show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The pointers stay owned by the engine, which must outlive the mixer built from them. With n at 0
// the result is empty, a case the layout test uses.
std::vector<Deck*> primeros(MotorPrueba& m, int n) {
    std::vector<Deck*> v;
    for (int k = 0; k < n; ++k)
        v.push_back(&m->deck(k));
    return v;
}

// The left edge of a child in the coordinates of `base`.
int xEn(const QWidget& hijo, const QWidget& base) {
    return hijo.mapTo(&base, QPoint(0, 0)).x();
}

TEST(VistaMezclador, RepartePlatosAAmbosLadosDeLaColumnaMaster) {
    MotorPrueba m;
    sinKits(m);
    for (int n = 0; n <= 4; ++n) {
        VistaMezclador v(m.motor(), primeros(m, n));
        mostrarMezclador(v, {560, 520});
        const int columna = xEn(v.columna(), v);
        ASSERT_EQ(int(v.canales().size()), n);
        int izquierda = 0;
        for (int k = 0; k < n; ++k) {
            const CanalMezcla& c = *v.canales()[size_t(k)];
            EXPECT_EQ(c.deckID(), k);
            EXPECT_EQ(c.width(), CanalMezcla::ancho);
            const bool aLaIzquierda = xEn(c, v) < columna;
            // Counts the strips left of the column, each true adding 1.
            izquierda += aLaIzquierda;
            // Strips stand in deck order, 6 apart, around the column.
            if (k > 0) {
                const CanalMezcla& antes = *v.canales()[size_t(k - 1)];
                const int hueco = xEn(c, v) - xEn(antes, v) - CanalMezcla::ancho;
                // The gap is wide only before the first strip on the right, where the column and
                // its two margins stand in between. With 3 decks, strips 0 and 1 are on the left,
                // so strip 2 has the wide gap; with 4 decks strip 3 is back to 6.
                EXPECT_EQ(hueco, aLaIzquierda || k != VistaMezclador::izquierda(n)
                                     ? 6
                                     : 6 + ColumnaMaster::ancho + 6)
                    << n << " decks, strip " << k;
            }
        }
        // An odd deck goes to the left: for 0 to 4 decks the left side holds 0, 1, 1, 2 and 2.
        EXPECT_EQ(izquierda, (n + 1) / 2) << n << " decks";
        EXPECT_EQ(v.columna().width(), ColumnaMaster::ancho);
        // The group is centred in the panel.
        const int inicio = n ? xEn(*v.canales().front(), v) : columna;
        // With a single deck nothing stands on the right, so the group ends at the column's own
        // edge; without decks the column is the whole group.
        const int fin = n && VistaMezclador::izquierda(n) < n
                            ? xEn(*v.canales().back(), v) + CanalMezcla::ancho
                            : columna + ColumnaMaster::ancho;
        // Left and right margins may differ by one pixel when the spare width is odd.
        EXPECT_LE(std::abs(inicio - (v.width() - fin)), 1) << n << " decks";
    }
}

// The view is built in the body and held by pointer because sinKits must run on the engine first.
// It is declared after `m`, so it is destroyed before the engine it uses.
struct Mezclador {
    Mezclador() {
        sinKits(m);
        v = std::make_unique<VistaMezclador>(m.motor(), primeros(m, 2));
        mostrarMezclador(*v, {300, 520});
    }
    MotorPrueba m;
    std::unique_ptr<VistaMezclador> v;
    CanalMezcla& canal(int k) const { return *v->canales()[size_t(k)]; }
};

TEST(VistaMezclador, LaGananciaMuestraUnDozavoDeSusDecibelios) {
    Mezclador f;
    MezclaPlato& mezcla = f.m->deck(0).mezcla();
    Perilla& gain = f.canal(0).ganancia();
    EXPECT_EQ(gain.titulo(), u"GAIN"_s);
    mezcla.ponerGananciaDB(6);
    // The knob works in twelfths of a decibel value: 6 / 12 = 0.5.
    EXPECT_DOUBLE_EQ(gain.valor(), 0.5);
    // Dragged down far past its travel: fully left.
    const QPointF c = gain.cuadro().center();
    // Three full travels downwards from 0.5 would pass the end, so the knob stops at -1, which is
    // -12 dB.
    arrastrar(gain, c, c + QPointF(0, 3 * Perilla::recorrido));
    EXPECT_DOUBLE_EQ(mezcla.gananciaDB(), -12);
    // Set elsewhere beyond the knob's range: shown as it is.
    mezcla.ponerGananciaDB(18);
    // 18 / 12 = 1.5, past the knob's end at 1. Only dragging is limited, and showing a value must
    // not write a clamped one back to the deck.
    EXPECT_DOUBLE_EQ(gain.valor(), 1.5);
}

TEST(VistaMezclador, LaLecturaDeAutoGainConservaSuSitio) {
    Mezclador f;
    MezclaPlato& mezcla = f.m->deck(0).mezcla();
    CanalMezcla& c = f.canal(0);
    mezcla.ponerAutoGainDB(-3.04);
    mezcla.ponerAutoGainActivo(true);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(c.autoGain().text(), u"AUTO -3.0 dB"_s);
    EXPECT_TRUE(c.autoGain().isVisibleTo(&c));
    EXPECT_EQ(c.autoGain().toolTip(), CanalMezcla::ayudaAutoGain);
    // Taken while the reading is visible, to compare once it is hidden. If the layout gave up its
    // space, the HIGH knob would move whenever auto gain is switched.
    const QRect etiqueta = c.autoGain().geometry(), agudos = c.agudos().geometry();
    mezcla.ponerAutoGainActivo(false);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_FALSE(c.autoGain().isVisibleTo(&c));
    EXPECT_EQ(c.autoGain().geometry(), etiqueta);
    EXPECT_EQ(c.agudos().geometry(), agudos);
    // One decimal, rounded, and a plus sign for zero as well.
    EXPECT_EQ(CanalMezcla::textoAutoGain(2.46), u"AUTO +2.5 dB"_s);
    EXPECT_EQ(CanalMezcla::textoAutoGain(0), u"AUTO +0.0 dB"_s);
}

TEST(VistaMezclador, LosControlesDeLaTiraEscribenEnLaDelPlato) {
    Mezclador f;
    MezclaPlato& mezcla = f.m->deck(1).mezcla();
    CanalMezcla& c = f.canal(1);
    EXPECT_EQ(c.auriculares().toolTip(), CanalMezcla::ayudaAuriculares);
    EXPECT_EQ(c.auriculares().size(), QSize(34, 20));
    // The centre of the 34 by 20 button. The first click turns the cue on and the second turns it
    // off, with the lamp following each time.
    clic(c.auriculares(), {17, 10});
    EXPECT_TRUE(mezcla.cueAuriculares());
    EXPECT_TRUE(c.auriculares().iluminado());
    clic(c.auriculares(), {17, 10});
    EXPECT_FALSE(mezcla.cueAuriculares());
    EXPECT_FALSE(c.auriculares().iluminado());

    EXPECT_EQ(c.lado().width(), 62);
    EXPECT_EQ(c.lado().toolTip(), CanalMezcla::ayudaLado);
    EXPECT_EQ(c.lado().elegido(), 2); // deck 2 sits on the right
    clic(c.lado().segmento(1), {10, 8});
    // The segment's index is also the numeric value of the assignment, so the order of the
    // segments has to match the enum.
    EXPECT_EQ(int(mezcla.asignacion()), 1);
    EXPECT_TRUE(c.lado().segmento(1).iluminado());
    // A change made elsewhere shows at once.
    mezcla.ponerAsignacion(AsignacionCrossfader::izquierda);
    EXPECT_TRUE(c.lado().segmento(0).iluminado());

    // Equaliser and filter: their captions, the kills on the three bands only.
    const std::pair<Perilla*, QString> perillas[] = {{&c.agudos(), u"HIGH"_s},
                                                     {&c.medios(), u"MID"_s},
                                                     {&c.bajos(), u"LOW"_s},
                                                     {&c.filtro(), u"FILTER"_s}};
    for (const auto& [p, titulo] : perillas) {
        EXPECT_EQ(p->titulo(), titulo);
        EXPECT_TRUE(p->bipolar());
        EXPECT_EQ(p->tamano(), 24);
    }
    // Only the HIGH kill is set, so MID staying unkilled shows that each knob follows its own
    // band.
    mezcla.ponerKillAgudos(true);
    mezcla.ponerFiltro(-0.5);
    EXPECT_TRUE(c.agudos().matado());
    EXPECT_FALSE(c.medios().matado());
    EXPECT_DOUBLE_EQ(c.filtro().valor(), -0.5);
}

TEST(ColumnaMaster, LaLamparaDiceSiElLimitadorActua) {
    Mezclador f;
    LamparaLimitador& lampara = f.v->columna().lampara();
    EXPECT_EQ(lampara.toolTip(), ColumnaMaster::ayudaLimitador);
    EXPECT_FALSE(lampara.encendida());
    f.m->medidor().ponerLimitando(true);
    EXPECT_TRUE(lampara.encendida());
    // Preferences are read as a whole, changed in one field and put back, which leaves the other
    // fields as they were.
    Preferencias p = f.m->prefs();
    p.limitador = false;
    f.m->ponerPrefs(p);
    EXPECT_EQ(lampara.toolTip(), ColumnaMaster::ayudaSinLimitador);

    // The headphone knobs write the master controls.
    f.m->controles().ponerCueMezcla(1);
    EXPECT_DOUBLE_EQ(f.v->columna().cueMezcla().valor(), 1);
    EXPECT_FALSE(f.v->columna().cueVolumen().bipolar());
}

TEST(CrossfaderConFlechas, CadaMenuCambiaUnaPreferencia) {
    Mezclador f;
    CrossfaderConFlechas& x = f.v->crossfader();
    EXPECT_EQ(x.botonCurva().text(), u"Default"_s);
    EXPECT_EQ(x.botonFusion().text(), u"Fusión: Automatic"_s);
    EXPECT_EQ(textos(x.menuCurva()),
              (QStringList{u"Default"_s, u"Linear"_s, u"Constant Power"_s, u"Cut"_s}));
    EXPECT_EQ(x.menuFusion().actions().size(), 11);
    // No entry carries a check mark; the current choice is shown in the button's text instead.
    for (const QMenu* menu : {&x.menuCurva(), &x.menuFusion()})
        for (const QAction* a : menu->actions())
            EXPECT_FALSE(a->isCheckable()) << a->text().toStdString();

    // The counter tells a real change from a repeated one: the first Cut writes the settings once,
    // and choosing Cut again writes nothing.
    const int antes = f.m.ajustes->escrituras();
    accion(x.menuCurva(), u"Cut"_s)->trigger();
    EXPECT_EQ(f.m->prefs().curva, CurvaCrossfader::corte);
    EXPECT_EQ(x.botonCurva().text(), u"Cut"_s);
    EXPECT_EQ(f.m.ajustes->escrituras(), antes + 1);
    accion(x.menuCurva(), u"Cut"_s)->trigger();
    EXPECT_EQ(f.m.ajustes->escrituras(), antes + 1);

    accion(x.menuFusion(), u"Random"_s)->trigger();
    EXPECT_EQ(f.m->prefs().automixTransicion, TransicionAutomix::aleatoria);
    EXPECT_EQ(x.botonFusion().text(), u"Fusión: Random"_s);

    EXPECT_TRUE(x.faderStart().isChecked());
    // The box starts checked, so one click clears the preference.
    x.faderStart().click();
    EXPECT_FALSE(f.m->prefs().faderStart);
    EXPECT_EQ(x.botonCurva().width(), CrossfaderConFlechas::anchoCurva);
    EXPECT_EQ(x.botonFusion().width(), CrossfaderConFlechas::anchoFusion);
    EXPECT_EQ(x.crossfader().height(), CrossfaderConFlechas::altoCrossfader);
}

TEST(CrossfaderConFlechas, UnaFlechaPasaAAutomixUnPlatoQueEspera) {
    Mezclador f;
    CrossfaderConFlechas& x = f.v->crossfader();
    Automix& automix = automixDe(f.m.motor());
    EXPECT_EQ(x.flechaIzquierda().simbolo(), u"chevron.left.2"_s);
    EXPECT_EQ(x.flechaIzquierda().toolTip(), CrossfaderConFlechas::ayudaIzquierda);
    EXPECT_EQ(x.flechaDerecha().simbolo(), u"chevron.right.2"_s);
    EXPECT_EQ(x.flechaDerecha().toolTip(), CrossfaderConFlechas::ayudaDerecha);

    // Nothing waiting: the crossfader glides to the right, no transition, no bar.
    x.flechaDerecha().click();
    f.m.paso(10);
    // Above 0 means to the right of the centre. The glide takes time, so the engine has to advance
    // before the position can be read.
    EXPECT_GT(f.m->controles().crossfader(), 0);
    EXPECT_FALSE(automix.transicionando());
    EXPECT_FALSE(x.progreso().isVisibleTo(&x));
    // Puts the crossfader fully on the right, the side of deck 2, which is about to play alone.
    f.m->controles().ponerCrossfader(1);

    Deck& uno = cargarConTempo(f.m, 0, 120, 20);
    Deck& dos = cargarConTempo(f.m, 1, 120, 20);
    // Deck 2 plays while deck 1 is loaded and waits, so the left arrow has a deck to bring in.
    dos.reproducir();
    f.m.paso();
    x.flechaIzquierda().click();
    EXPECT_TRUE(automix.transicionando());
    EXPECT_TRUE(uno.tocando());
    EXPECT_TRUE(x.progreso().isVisibleTo(&x));
    f.m.paso(30);
    EXPECT_GT(x.progreso().fraccion(), 0);
    // At most 3600 steps, so a transition that never ends fails the check below instead of hanging
    // the test.
    for (int k = 0; k < 60 * 60 && automix.transicionando(); ++k)
        f.m.paso();
    EXPECT_FALSE(automix.transicionando());
    EXPECT_FALSE(x.progreso().isVisibleTo(&x));
}

TEST(MezcladorCompacto, SinGananciaLadoNiLamparaYConSuAncho) {
    MotorPrueba m;
    sinKits(m);
    QWidget ventana;
    auto* fila = new QHBoxLayout(&ventana);
    // Adding it to the layout makes `ventana` its parent, so the window deletes it and no delete
    // is needed here.
    auto* mezclador = new MezcladorCompacto(m.motor(), primeros(m, 2));
    fila->addWidget(mezclador);
    // Asks for a window narrower than the mixer needs; the mixer must keep its preferred width,
    // above 120, rather than be squeezed.
    mostrarMezclador(ventana, {120, 200});
    EXPECT_EQ(mezclador->width(), mezclador->sizeHint().width());
    EXPECT_GT(mezclador->width(), 120);
    for (const CanalCompacto* c : mezclador->canales()) {
        QStringList titulos;
        for (const Perilla* p : c->findChildren<Perilla*>())
            titulos.push_back(p->titulo());
        // The complete list in order, so an added GAIN knob would fail here.
        EXPECT_EQ(titulos, (QStringList{u"HIGH"_s, u"MID"_s, u"LOW"_s, u"FILTER"_s}));
        EXPECT_EQ(c->agudos().tamano(), 22);
        EXPECT_EQ(c->auriculares().size(), QSize(26, 20));
        EXPECT_EQ(c->fader().height(), CanalCompacto::altoFader);
        EXPECT_TRUE(c->findChildren<QLabel*>().size() == 1); // the number, no auto gain
    }
    EXPECT_TRUE(mezclador->findChildren<Segmentos*>().isEmpty());
    EXPECT_TRUE(mezclador->findChildren<LamparaLimitador*>().isEmpty());
    // Two strips with four knobs each; a knob in the master section would raise the count.
    EXPECT_EQ(mezclador->findChildren<Perilla*>().size(), 8); // no CUE/MIX, no PHONES
    EXPECT_EQ(mezclador->master().width(), 26);
    // Strips, then the master section, on one line.
    EXPECT_LT(xEn(*mezclador->canales()[0], *mezclador), xEn(*mezclador->canales()[1], *mezclador));
    EXPECT_LT(xEn(*mezclador->canales()[1], *mezclador), xEn(mezclador->master(), *mezclador));

    // A kill switched in the compact strip is the deck's own.
    clic(mezclador->canales()[0]->bajos(), mezclador->canales()[0]->bajos().cuadro().center(),
         Qt::AltModifier);
    // Alt and a click on the LOW knob switch the kill, and it is read from the deck itself rather
    // than from the widget.
    EXPECT_TRUE(m->deck(0).mezcla().killBajos());
}

// What a strip's picture shows of its deck: the fader's cap at the volume, the LOW knob red
// only while killed, the headphone button lit only while the deck is cued.
void revisarCanal(const QImage& img, const CanalComun& c, const QWidget& base, Deck& d) {
    // Names the deck and the pixel density in each failure, since the same checks run for many
    // pictures.
    SCOPED_TRACE(testing::Message()
                 << "deck " << c.deckID() + 1 << " at " << img.devicePixelRatio() << "x");
    // The cap's place is measured in the picture and compared with the place its value calls for,
    // with one unit of tolerance for antialiasing.
    EXPECT_NEAR(tapaPintada(img, c.fader(), base), tapaSegunValor(c.fader(), base), 1);
    const Perilla& bajos = c.bajos();
    // A point straight below the knob's centre, at 0.3 of its size, so it scales with the 24 and
    // 22 wide knobs of the two mixers.
    const QPointF cuerpo =
        zonaDe(bajos, base).topLeft() + bajos.cuadro().center() + QPointF(0, 0.3 * bajos.tamano());
    const QColor k = en(img, cuerpo.x(), cuerpo.y());
    // Red must lead green by more than 30 exactly when the kill is on, so a knob wrongly painted
    // red fails as well as one left plain.
    EXPECT_EQ(k.red() > k.green() + 30, d.mezcla().killBajos()) << k.name().toStdString();
    EXPECT_EQ(pintadoEncendido(img, c.auriculares(), base), d.mezcla().cueAuriculares());
}

// Both mixers with one to four decks: the first with auto gain acting, the second killed in
// the lows, cued and lower on its fader.
TEST(VistaMezclador, ImagenesSegunLosPlatos) {
    MotorPrueba m;
    sinKits(m);
    cargarConTempo(m, 0, 120, 20);
    // The states are set before any mixer exists, so each new view has to read them when it is
    // built and cannot rely on a later change notice.
    m->deck(0).mezcla().ponerAutoGainActivo(true);
    m->deck(0).mezcla().ponerAutoGainDB(-3.04);
    m->deck(1).mezcla().ponerKillBajos(true);
    m->deck(1).mezcla().ponerCueAuriculares(true);
    m->deck(1).mezcla().ponerVolumen(0.3);
    for (int n = 1; n <= 4; ++n) {
        VistaMezclador v(m.motor(), primeros(m, n));
        // The width grows with the decks, from 160 for one to 370 for four.
        mostrarMezclador(v, {n * 70 + 90, 520});
        MezcladorCompacto c(m.motor(), primeros(m, n));
        mostrarMezclador(c, c.sizeHint());
        for (qreal dpr : {1.0, 2.0}) {
            const QImage completo = pintar(v, dpr, Color::fondo);
            const QImage compacto = pintar(c, dpr, Color::fondo);
            guardar(completo, u"completo-%1"_s.arg(n), u"mezclador"_s);
            guardar(compacto, u"compacto-%1"_s.arg(n), u"mezclador"_s);
            for (int k = 0; k < n; ++k) {
                Deck& d = m->deck(k);
                const CanalMezcla& canal = *v.canales()[size_t(k)];
                revisarCanal(completo, canal, v, d);
                revisarCanal(compacto, *c.canales()[size_t(k)], c, d);
                // The auto-gain reading in its box, only where auto gain acts.
                EXPECT_EQ(tinta(completo, zonaDe(canal.autoGain(), v)) > 20,
                          d.mezcla().autoGainActivo())
                    << "deck " << k + 1;
            }
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
