#include "ui/automix/VistaAutomix.h"

#include "escenaAutomix.h"
#include "soporte/TemporizadorManual.h"
#include "ui/automix/AjustesAutomix.h"
#include "ui/automix/BarraAutomix.h"
#include "ui/controls/BarraProgreso.h"
#include "ui/controls/BotonEtiqueta.h"
#include "ui/controls/Interruptor.h"
#include "ui/controls/Panel.h"
#include "ui/decks/EncabezadoPlato.h"
#include "ui/decks/Marbete.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/soporteOndas.h"
#include "ui/decks/soportePaneles.h"
#include "ui/mixer/CanalMezcla.h"
#include "ui/mixer/VistaMezclador.h"

#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

struct EscenaPagina : EscenaAutomix {
    EscenaPagina() : pagina(m.motor(), am(), m->biblioteca()) { mostrar(pagina, QSize(1180, 560)); }

    bool visible(const QWidget& w) const { return w.isVisibleTo(&pagina); }
    void guardarPagina(const QString& nombre) {
        for (qreal dpr : {1.0, 2.0})
            guardar(pintarDispuesto(pagina, dpr, Color::fondo), nombre, u"automix"_s);
    }

    VistaAutomix pagina;
};

// Of decks 1 and 2, the playing one the crossfader lets through most, deck 1 on equal gains;
// taken anew at every change.
TEST(VistaAutomix, PlatoQueSuena) {
    struct Caso {
        const char* nombre;
        std::vector<int> tocando;
        double crossfader;
        int sonando; // -1: none
    };
    const Caso casos[] = {
        {"nothing playing", {}, 0, -1},
        {"both, crossfader centred", {0, 1}, 0, 0},
        {"deck 3 alone", {2}, 0, -1},
        {"both, crossfader right", {0, 1}, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscenaPagina e;
        const Pista* pistas[] = {&e.a, &e.b, &e.a};
        for (int i : c.tocando)
            e.tocar(i, *pistas[i], 10);
        e.m->ponerCrossfader(c.crossfader);
        if (c.sonando < 0) {
            EXPECT_EQ(e.pagina.sonando(), nullptr);
            EXPECT_EQ(e.pagina.encabezado(), nullptr);
            EXPECT_TRUE(e.visible(e.pagina.nadaSonando()));
            EXPECT_FALSE(e.visible(e.pagina.general()));
            EXPECT_FALSE(e.visible(e.pagina.detalle()));
            EXPECT_GE(e.pagina.nadaSonando().height(), VistaAutomix::altoNadaSonando);
        } else {
            Deck& d = e.deck(c.sonando);
            EXPECT_EQ(e.pagina.sonando(), &d);
            ASSERT_NE(e.pagina.encabezado(), nullptr);
            EXPECT_TRUE(e.visible(*e.pagina.encabezado()));
            EXPECT_EQ(e.pagina.encabezado()->lineaTitulo().texto(), d.pista()->titulo);
            EXPECT_EQ(e.pagina.general().deck(), &d);
            EXPECT_EQ(e.pagina.detalle().deck(), &d);
            EXPECT_EQ(e.pagina.general().height(), VistaAutomix::altoGeneral);
            EXPECT_EQ(e.pagina.detalle().height(), VistaAutomix::altoDetalle);
            EXPECT_FALSE(e.pagina.detalle().numero());
            EXPECT_FALSE(e.visible(e.pagina.nadaSonando()));
        }
        EXPECT_FALSE(e.visible(e.pagina.progreso()));
        EXPECT_FALSE(e.visible(e.pagina.fusion()));
        // The mixer never shows decks 3 and 4.
        ASSERT_EQ(e.pagina.mezclador().canales().size(), 2u);
        EXPECT_EQ(e.pagina.mezclador().canales()[0]->deckID(), 0);
        EXPECT_EQ(e.pagina.mezclador().canales()[1]->deckID(), 1);
        if (c.tocando.empty()) e.guardarPagina(u"pagina-nada"_s);
    }
}

// A page made while deck 1 plays (the DJ's own track before Automix starts, or Automix's when
// the DJ comes back to the page) shows that deck, and not "Nada sonando" under it.
TEST(VistaAutomix, HechaConUnPlatoSonando) {
    EscenaAutomix e;
    e.tocar(0, e.a, 10);
    e.m->ponerCrossfader(-1);
    VistaAutomix pagina(e.m.motor(), e.am(), e.m->biblioteca());
    mostrar(pagina, QSize(1180, 560));
    EXPECT_EQ(pagina.sonando(), &e.deck(0));
    ASSERT_NE(pagina.encabezado(), nullptr);
    EXPECT_TRUE(pagina.encabezado()->isVisibleTo(&pagina));
    EXPECT_TRUE(pagina.general().isVisibleTo(&pagina));
    EXPECT_TRUE(pagina.detalle().isVisibleTo(&pagina));
    EXPECT_FALSE(pagina.nadaSonando().isVisibleTo(&pagina));
}

// The rows keep their place whatever the cards show (nothing, the DJ's own track, Automix's
// transition with its tag and bar, Automix's track on the other deck), so that a second click
// lands where the first did; and the page and the 2-deck bar name the same next track.
TEST(VistaAutomix, LasFilasSeQuedanEnSuSitio) {
    EscenaPagina e;
    TemporizadorManual temporizador;
    BarraAutomix barra(e.m.motor(), e.am(), temporizador);
    conPrefs(e.m, [](Preferencias& p) { p.automixTransicion = TransicionAutomix::eco; });
    const auto sitio = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return std::pair{e.pagina.mezclarYa().mapTo(&e.pagina, QPoint(0, 0)),
                         e.pagina.tarjetaSonando().height()};
    };
    const auto mismaSiguiente = [&] {
        EXPECT_EQ(barra.sigue().texto(), u"Sigue: "_s + e.pagina.siguiente().texto());
    };
    const auto antes = sitio();

    e.m->biblioteca().ponerCola({e.b.id, e.a.id});
    e.tocar(0, e.a, 30);
    e.m->ponerCrossfader(-1);
    EXPECT_EQ(sitio(), antes) << "the DJ's own track";
    e.guardarPagina(u"filas-antes"_s);
    clic(e.pagina.empezar(), QPointF(10, 10));
    correr(e.m, 2);
    EXPECT_EQ(sitio(), antes) << "Automix on";
    mismaSiguiente();
    EXPECT_EQ(e.pagina.siguiente().texto(), u"Brisa"_s);

    clic(e.pagina.mezclarYa(), QPointF(10, 10));
    correr(e.m, 60);
    ASSERT_TRUE(e.am().transicionando());
    EXPECT_EQ(sitio(), antes) << "a transition";
    mismaSiguiente();
    while (e.am().transicionando())
        correr(e.m, 30);
    ASSERT_EQ(e.pagina.sonando(), &e.deck(1));
    EXPECT_EQ(sitio(), antes) << "Automix's first track in";
    mismaSiguiente();
    e.guardarPagina(u"filas-despues"_s);
}

// The card names the track Automix would take next: never the one playing (the queue's first
// here), and nothing it cannot know yet.
TEST(VistaAutomix, TituloSiguiente) {
    EscenaPagina e;
    Biblioteca& bib = e.m->biblioteca();
    const QString& titulo = e.pagina.siguiente().texto();
    EXPECT_EQ(titulo, u"Alba"_s) << "nothing playing: what switching on starts with";
    bib.ponerCola({e.b.id, e.a.id});
    EXPECT_EQ(titulo, u"Brisa"_s);
    e.tocar(0, e.b, 10);
    e.m->ponerCrossfader(-1);
    EXPECT_EQ(titulo, u"Alba"_s) << "after the queue's first, which plays";
    conPrefs(e.m, [](Preferencias& p) { p.automixShuffle = true; });
    EXPECT_EQ(titulo, u"se elige al acercarse el final"_s);
    conPrefs(e.m, [](Preferencias& p) { p.automixShuffle = false; });
    bib.ponerCola({});
    e.deck(0).pausar(false);

    // The track Automix chose comes first (it chooses it some time before the mix point).
    e.tocar(0, e.a, 80);
    e.am().ponerActivo(true);
    correr(e.m, 2);
    ASSERT_TRUE(e.am().siguiente());
    EXPECT_EQ(titulo, u"Brisa"_s);
}

// The start/stop button and its label; a start with nothing to play warns and turns back.
TEST(VistaAutomix, EmpezarYDetener) {
    EscenaPagina e;
    e.m->biblioteca().ponerPistas({});
    BotonEtiqueta& boton = e.pagina.empezar();
    EXPECT_EQ(boton.text(), u"Empezar Automix"_s);
    EXPECT_EQ(boton.aspecto().simbolo, u"play.fill"_s);
    EXPECT_EQ(boton.aspecto().anchoEtiqueta, VistaAutomix::anchoEtiquetaEmpezar);
    EXPECT_EQ(e.pagina.mezclarYa().toolTip(), u"Empieza la transición a la siguiente ahora"_s);
    EXPECT_EQ(e.pagina.mezclarYa().aspecto().simbolo, u"forward.fill"_s);

    clic(boton, QPointF(10, 10));
    EXPECT_EQ(boton.text(), u"Detener Automix"_s);
    EXPECT_EQ(boton.aspecto().simbolo, u"stop.fill"_s);
    EXPECT_EQ(e.m->aviso(), u"Agrega canciones a la biblioteca o a la cola para usar Automix"_s);
    e.m.ejecutarTrabajos();
    EXPECT_EQ(boton.text(), u"Empezar Automix"_s);

    // "Mezclar ya" with neither deck 1 nor 2 playing does nothing; it is never disabled.
    clic(e.pagina.mezclarYa(), QPointF(10, 10));
    EXPECT_TRUE(e.pagina.mezclarYa().isEnabled());
    EXPECT_FALSE(e.am().transicionando());
}

// The page's own state: the close-up's zoom, 10 s at first, written by the wheel. The settings
// column is 300 wide and holds the pane.
TEST(VistaAutomix, ZoomPropioYColumnaDeAjustes) {
    EscenaPagina e;
    e.tocar(0, e.a, 10);
    EXPECT_EQ(e.pagina.zoom(), VistaAutomix::zoomInicial);
    EXPECT_EQ(e.pagina.detalle().zoom(), VistaAutomix::zoomInicial);
    rueda(e.pagina.detalle(), QPoint(0, 10));
    QApplication::sendPostedEvents();
    EXPECT_NE(e.pagina.zoom(), VistaAutomix::zoomInicial);
    EXPECT_EQ(e.pagina.zoom(), e.pagina.detalle().zoom());

    const QWidget* columna = e.pagina.desplazamiento().parentWidget();
    EXPECT_EQ(columna->width(), VistaAutomix::anchoAjustes);
    EXPECT_TRUE(e.pagina.ajustes().isAncestorOf(&e.pagina.ajustes().shuffle()));
    EXPECT_TRUE(e.pagina.desplazamiento().widget()->isAncestorOf(&e.pagina.ajustes()));
}

// On the engine: two tracks queued, Automix on, "Mezclar ya": the page shows the transition
// with its style and bar, and after it the other deck as the one sounding.
TEST(VistaAutomix, UnaTransicionEnElMotor) {
    EscenaPagina e;
    conPrefs(e.m, [](Preferencias& p) { p.automixTransicion = TransicionAutomix::eco; });
    e.m->biblioteca().ponerCola({e.a.id, e.b.id});
    clic(e.pagina.empezar(), QPointF(10, 10));
    correr(e.m, 5);
    ASSERT_TRUE(e.deck(0).tocando());
    EXPECT_EQ(e.pagina.sonando(), &e.deck(0));

    clic(e.pagina.mezclarYa(), QPointF(10, 10));
    correr(e.m, 60);
    ASSERT_TRUE(e.am().transicionando());
    EXPECT_TRUE(e.visible(e.pagina.fusion()));
    EXPECT_EQ(e.pagina.fusion().texto(), u"Fusión: Echo"_s);
    EXPECT_TRUE(e.visible(e.pagina.progreso()));
    EXPECT_GT(e.pagina.progreso().fraccion(), 0);
    EXPECT_EQ(e.pagina.progreso().fraccion(), e.am().progreso());
    e.guardarPagina(u"pagina-transicion"_s);

    while (e.am().transicionando())
        correr(e.m, 30);
    EXPECT_EQ(e.pagina.sonando(), &e.deck(1));
    EXPECT_FALSE(e.visible(e.pagina.fusion()));
    EXPECT_FALSE(e.visible(e.pagina.progreso()));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
