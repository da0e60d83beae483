/*
 * Drives the tabbed tool panel by clicks and compares it with its deck. A click on a segment of
 * the picker changes the tool shown, and the tests then reach that tool by its concrete type to
 * press its controls or set its mode. What belongs to the deck outlasts a change of tab, while a
 * tool's own mode, typed text and held presses don't. The last test paints each tab and compares
 * the lit buttons with the deck's state, read independently of the widgets.
 */
#include "ui/decks/Herramientas.h"

#include "soporteHerramientas.h"
#include "ui/controls/BotonMantener.h"
#include "ui/decks/BotonConMenu.h"
#include "ui/decks/HerrBPM.h"
#include "ui/decks/HerrCues.h"
#include "ui/decks/HerrFX.h"
#include "ui/decks/HerrLoops.h"
#include "ui/decks/HerrSalto.h"
#include "ui/decks/HerrSlicer.h"
#include "ui/decks/HerrVinilo.h"
#include "ui/decks/PadXY.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/SlotFXVista.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

using Tabs = Herramienta<Herramientas>;
using P = PestanaHerramienta;

constexpr QSize tamano{400, 150};

// Chooses a tab as the user does: a click on its segment.
void elegir(Herramientas& h, P p) {
    // Segments stand in the order of the enum, so a tab's value is its segment's index. The ASSERT
    // below leaves only this function, not the test that called it.
    pulsar(h.selector().segmento(int(p)));
    ASSERT_EQ(h.pestana(), p);
}

// Gives the shown tool by its concrete type; on a wrong tab it throws, which fails the test
// instead of following a null pointer. The tests ask again after each change of tab, since a tool
// that returns starts anew.
template <class T> T& herramienta(const Herramientas& h) {
    auto* t = dynamic_cast<T*>(h.herramienta());
    if (!t) throw std::runtime_error("another tool is shown");
    return *t;
}

TEST(PestanaHerramienta, LasSietePestanasYSusTextos) {
    QStringList t;
    for (P p : todasLasPestanas)
        t.push_back(textoDe(p));
    EXPECT_EQ(t, (QStringList{u"Cues"_s, u"Loops"_s, u"Salto"_s, u"Slicer"_s, u"BPM/Grid"_s,
                              u"FX"_s, u"Vinilo"_s}));
    for (P p : todasLasPestanas)
        EXPECT_EQ(pestanaDe(textoDe(p)), p);
    // The match is exact: another case, part of a name, a leading space or an empty text finds no
    // tab.
    for (const QString& otro : {u"cues"_s, u"BPM"_s, u" FX"_s, u""_s})
        EXPECT_EQ(pestanaDe(otro), std::nullopt) << otro.toStdString();
}

TEST(Herramientas, EmpiezaEnCuesConLaHerramientaArribaDeSuArea) {
    Tabs f(true, tamano);
    Herramientas& h = f.vista;
    EXPECT_EQ(h.pestana(), P::cues);
    EXPECT_TRUE(h.selector().segmento(0).iluminado());
    for (int k = 1; k < 7; ++k)
        EXPECT_FALSE(h.selector().segmento(k).iluminado());
    EXPECT_EQ(h.selector().segmento(4).texto(), u"BPM/Grid"_s);
    EXPECT_NO_THROW(herramienta<HerrCues>(h));
    EXPECT_EQ(h.herramienta()->parentWidget(), &h.area());
    EXPECT_EQ(h.herramienta()->y(), 0);
    EXPECT_EQ(h.herramienta()->width(), h.area().width());

    // Every tool gets the area the tallest needs (at least 76), at its top: the picker and
    // whatever lies under the area stay where they are whichever tab is chosen.
    const int alto = Herramientas::altoArea(f.m->deck(0));
    // Strictly above the floor, so the height comes from a tool's own need and not from the
    // minimum.
    EXPECT_GT(alto, Herramientas::altoMinimo);
    const QRect selector = h.selector().geometry();
    for (P p : todasLasPestanas) {
        SCOPED_TRACE(textoDe(p).toStdString());
        elegir(h, p);
        // Qt posts layout requests instead of applying them at once; delivering them here makes
        // the geometry read below that of the new tab.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(h.area().height(), alto);
        EXPECT_LE(h.herramienta()->minimumSizeHint().height(), alto);
        EXPECT_EQ(h.herramienta()->y(), 0);
        EXPECT_EQ(h.selector().geometry(), selector);
        EXPECT_EQ(h.sizeHint().height(), h.selector().height() + Herramientas::separacion + alto);
    }
}

TEST(Herramientas, CadaPanelConservaSuPestanaYUnaHerramientaQueVuelveEmpiezaDeNuevo) {
    Tabs f(true, tamano);
    Herramientas otro(f.m->deck(1));
    mostrar(otro, tamano);
    elegir(f.vista, P::loops);
    EXPECT_EQ(otro.pestana(), P::cues);

    herramienta<HerrLoops>(f.vista).ponerModo(HerrLoops::guardados);
    elegir(f.vista, P::fx);
    EXPECT_NO_THROW(herramienta<HerrFX>(f.vista));
    elegir(f.vista, P::loops);
    EXPECT_EQ(herramienta<HerrLoops>(f.vista).modo(), HerrLoops::automatico);

    // Text typed in the tempo field is the tool's own, gone with it.
    elegir(f.vista, P::bpm);
    // The text is set without a return, so it isn't entered as a tempo, and the field shows the
    // deck's 120 when the tool comes back.
    herramienta<HerrBPM>(f.vista).campo().setText(u"99"_s);
    elegir(f.vista, P::cues);
    elegir(f.vista, P::bpm);
    EXPECT_EQ(herramienta<HerrBPM>(f.vista).campo().text(), u"120.00"_s);
    // The deck's own state stays.
    f.deck.ponerEditandoCues(true);
    elegir(f.vista, P::cues);
    EXPECT_TRUE(f.deck.editandoCues());
}

bool reverseRT(Deck& d) {
    return d.rt().candado.con([&] { return d.rt().reverse; });
}

TEST(Herramientas, UnCambioSueltaLoQueSosteniaLaHerramienta) {
    // One control to hold: the tab it is on, how to press it and how the deck tells that it is
    // held. sujeto asks the deck, not the widget, so it can still be called once another tool is
    // shown.
    struct Caso {
        const char* nombre;
        P pestana;
        // Presses the control on the tool shown.
        std::function<void(Herramientas&)> presionar;
        std::function<bool(Deck&)> sujeto;
    };
    const auto enPad = [](PadXY& pad) { pruebas::presionar(pad, {10, 10}); };
    const Caso casos[] = {
        {"roll", P::loops,
         [](Herramientas& h) {
             auto& t = herramienta<HerrLoops>(h);
             t.ponerModo(HerrLoops::bounce);
             pruebas::presionar(t.botonBounce(3), {5, 5});
         },
         [](Deck& d) { return d.loopActivo(); }},
        {"loop pad", P::loops,
         [&](Herramientas& h) {
             auto& t = herramienta<HerrLoops>(h);
             t.ponerModo(HerrLoops::pad);
             enPad(t.padXY());
         },
         [](Deck& d) { return d.loopActivo() || d.filtro() != 0; }},
        {"slice", P::slicer,
         [](Herramientas& h) {
             pruebas::presionar(herramienta<HerrSlicer>(h).slice(4), {5, 5});
         },
         [](Deck& d) { return d.sliceActivo().has_value(); }},
        {"censor", P::vinilo,
         [](Herramientas& h) {
             pruebas::presionar(herramienta<HerrVinilo>(h).censor(), {5, 5});
         },
         [](Deck& d) { return reverseRT(d); }},
        {"instant effect", P::fx,
         [](Herramientas& h) {
             auto& t = herramienta<HerrFX>(h);
             t.ponerModo(HerrFX::instant);
             pruebas::presionar(t.botonInstant(2), {5, 5});
         },
         [](Deck& d) { return d.instantActivo()[2]; }},
        {"effect pad", P::fx,
         [&](Herramientas& h) {
             auto& t = herramienta<HerrFX>(h);
             t.ponerModo(HerrFX::pad);
             enPad(t.padXY());
         },
         [](Deck& d) { return d.fx()[0].activo; }},
    };
    // The cases share one playing deck, so a hold left behind by one could show up in the next.
    Tabs f(true, tamano);
    f.deck.buscar(6.2);
    f.deck.reproducir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        elegir(f.vista, c.pestana);
        c.presionar(f.vista);
        // Without this, the check after the change of tab would also pass for a press that did
        // nothing.
        ASSERT_TRUE(c.sujeto(f.deck));
        // No case is on the cues tab, so each moves to cues; salto is there so that a case on cues
        // would still change tab.
        elegir(f.vista, c.pestana == P::cues ? P::salto : P::cues);
        EXPECT_FALSE(c.sujeto(f.deck));
        EXPECT_TRUE(f.deck.tocando());
        f.m.paso();
    }
}

// Every flat button of the tool clicked, every hold button and pad pressed and let go.
void tocarTodo(QWidget& herramienta) {
    // findChildren goes through all descendants and returns a fixed list, but a click may change
    // what is shown, so visibility is read at each turn.
    for (CaraBoton* b : herramienta.findChildren<CaraBoton*>()) {
        if (!b->isVisible()) continue;
        pulsar(*b);
    }
    for (PadXY* p : herramienta.findChildren<PadXY*>()) {
        if (!p->isVisible()) continue;
        presionar(*p, {5, 5});
        soltar(*p, {5, 5});
    }
    // Fields get 128, a tempo unlike the test track's 120, so an entry that upset the load would
    // show in the deck's BPM afterwards.
    for (QLineEdit* c : herramienta.findChildren<QLineEdit*>()) {
        c->setText(u"128"_s);
        retorno(*c);
    }
}

TEST(Herramientas, EnUnPlatoVacioOCargandoNingunControlHaceDano) {
    for (bool cargando : {false, true}) {
        SCOPED_TRACE(cargando);
        Tabs f(false, tamano);
        // The load stays pending until ejecutarTrabajos() runs, so the whole round of clicks falls
        // within it.
        if (cargando) {
            f.m.analisis = analisisRecto(120, 0, 20);
            f.deck.cargar(pistaSeno("tempo", 20));
            ASSERT_TRUE(f.deck.cargando());
        }
        for (P p : todasLasPestanas) {
            elegir(f.vista, p);
            tocarTodo(*f.vista.herramienta());
            // A tool's modes have controls of their own, so the round is repeated in each mode
            // listed.
            if (auto* l = dynamic_cast<HerrLoops*>(f.vista.herramienta()))
                for (int m : {1, 2, 3, 4}) {
                    l->ponerModo(m);
                    tocarTodo(*l);
                }
            if (auto* x = dynamic_cast<HerrFX*>(f.vista.herramienta()))
                for (int m : {1, 2}) {
                    x->ponerModo(m);
                    tocarTodo(*x);
                }
        }
        EXPECT_FALSE(f.deck.tocando());
        if (cargando) {
            // The load still completes as if nothing had been pressed.
            f.m.ejecutarTrabajos();
            EXPECT_FALSE(f.deck.cargando());
            EXPECT_TRUE(f.deck.pista().has_value());
            EXPECT_EQ(f.deck.bpm(), 120);
        } else {
            EXPECT_FALSE(f.deck.pista().has_value());
        }
    }
}

// Each button of a tool that the picture must show lit or unlit, and whether the deck's
// state lights it.
struct Encendido {
    // Borrowed from the tool shown, so use it before the tab changes.
    const CaraBoton* boton;
    bool encendido;
};

// Works out from the deck alone which buttons must be lit on the chosen tab. With a loop of 4
// beats running, for example, only a size equal to 4 expects light, and with no loop active none
// does. The tempo tab gives an empty list, as its field is checked apart.
std::vector<Encendido> encendidosSegunElPlato(const Herramientas& h, const Deck& d) {
    std::vector<Encendido> e;
    switch (h.pestana()) {
    case P::cues:
        for (int i = 0; i < Deck::numCues; ++i)
            e.push_back({&herramienta<HerrCues>(h).pad(i), d.cues()[size_t(i)].has_value()});
        break;
    case P::loops:
        for (int k = 0; k < int(HerrLoops::tamanos.size()); ++k)
            e.push_back({&herramienta<HerrLoops>(h).botonTamano(k),
                         d.loopActivo() && d.loopBeats() == HerrLoops::tamanos[size_t(k)]});
        break;
    case P::salto:
        for (int k = 0; k < int(HerrSalto::opciones.size()); ++k)
            e.push_back({&herramienta<HerrSalto>(h).opcion(k),
                         d.saltoBeats() == HerrSalto::opciones[size_t(k)]});
        break;
    case P::slicer:
        e.push_back({&herramienta<HerrSlicer>(h).boton(0), d.slicer()});
        break;
    case P::bpm:
        break;
    case P::fx:
        for (int i = 0; i < 3; ++i) {
            const SlotFX& s = d.fx()[size_t(i)];
            // An active slot with no effect chosen is expected unlit.
            e.push_back(
                {&herramienta<HerrFX>(h).slot(i).boton(), s.activo && s.nombre.has_value()});
        }
        break;
    case P::vinilo:
        e.push_back({&herramienta<HerrVinilo>(h).boton(3), d.reverse()});
        break;
    }
    return e;
}

// Every tab drawn, for a loaded deck with some of everything and for an empty one: the
// chosen tab's segment lit and no other; the tool's buttons lit as the deck's state says
// (the set hot cues, the running loop's size, the jump size, the slicer, the effect slots,
// reverse); the tempo field written only for a loaded deck.
TEST(Herramientas, ImagenesDeCadaPestana) {
    for (bool cargado : {true, false}) {
        Tabs f(cargado, tamano);
        if (cargado) {
            Deck& d = f.deck;
            // fijarHotCue() is given no position, so the seek before each call decides where the
            // cue goes.
            d.buscar(2);
            d.fijarHotCue(0);
            d.renombrarCue(0, u"Drop"_s);
            d.buscar(5);
            d.fijarHotCue(3);
            d.colorCue(3, 5);
            d.autoLoop(4);
            d.guardarLoop(1);
            d.ponerSaltoBeats(8);
            d.ponerSlicer(true);
            d.alternarReverse();
            d.ponerSlotFX(0, {u"Echo"_s, true, 0.6, 0.5});
        }
        for (P p : todasLasPestanas) {
            elegir(f.vista, p);
            // A slash would read as a folder in a path: BPM/Grid on a loaded deck becomes
            // herramientas-bpm-grid-cargado.
            const QString nombre = u"herramientas-"_s + textoDe(p).toLower().replace(u'/', u'-') +
                                   (cargado ? u"-cargado"_s : u"-vacio"_s);
            for (qreal dpr : {1.0, 2.0}) {
                SCOPED_TRACE(testing::Message() << nombre.toStdString() << " at " << dpr << "x");
                const QImage img = pintarDispuesto(f.vista, dpr);
                guardar(img, nombre, "herramientas");
                const Segmentos& selector = f.vista.selector();
                for (int k = 0; k < selector.cuantos(); ++k)
                    EXPECT_EQ(pintadoEncendido(img, selector.segmento(k), f.vista), k == int(p))
                        << k;
                int lit = 0;
                for (const Encendido& e : encendidosSegunElPlato(f.vista, f.deck)) {
                    EXPECT_EQ(pintadoEncendido(img, *e.boton, f.vista), e.encendido)
                        << e.boton->texto().toStdString();
                    lit += e.encendido;
                }
                // An all-dark picture would agree with an all-dark list, so a loaded deck must
                // light at least one button; the tempo tab lists none.
                if (cargado && p != P::bpm) {
                    EXPECT_GT(lit, 0) << "something of the deck lit";
                }
                if (p == P::bpm) {
                    // "120.00" in white; the placeholder is grey.
                    const QRectF campo = zonaDe(herramienta<HerrBPM>(f.vista).campo(), f.vista);
                    int blancos = 0;
                    // Half steps touch each pixel about once at 2x but four times at 1x, so more
                    // than 10 hits means some three pixels at 1x and eleven at 2x.
                    for (qreal y = campo.top(); y < campo.bottom(); y += 0.5)
                        for (qreal x = campo.left(); x < campo.right(); x += 0.5)
                            blancos += en(img, x, y).lightness() > 200;
                    EXPECT_EQ(blancos > 10, cargado);
                }
            }
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
