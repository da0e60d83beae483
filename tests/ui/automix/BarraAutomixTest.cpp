#include "ui/automix/BarraAutomix.h"

#include "escenaAutomix.h"
#include "soporte/TemporizadorManual.h"
#include "ui/controls/BarraProgreso.h"
#include "ui/controls/BotonDJ.h"
#include "ui/decks/Marbete.h"
#include "ui/decks/soportePaneles.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// The bar under a header, as the main window places it, over the window's background.
struct EscenaBarra : EscenaAutomix {
    EscenaBarra() : barra(new BarraAutomix(m.motor(), am(), temporizador)) {
        auto* capa = new QVBoxLayout(&ventana);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        capa->addWidget(barra);
        capa->addStretch(1);
        mostrar(ventana, QSize(900, 60));
    }

    bool visible(const QWidget& w) const { return w.isVisibleTo(barra); }
    void guardarBarra(const QString& nombre) {
        for (qreal dpr : {1.0, 2.0})
            guardar(pintarDispuesto(*barra, dpr, Color::fondo), nombre, u"automix"_s);
    }

    TemporizadorManual temporizador;
    QWidget ventana;
    BarraAutomix* barra;
};

TEST(BarraAutomix, ApagadaNoOcupaNadaYDetenerLaQuita) {
    EscenaBarra e;
    EXPECT_EQ(e.barra->height(), 0);
    EXPECT_EQ(e.temporizador.pendientes(), 0u) << "no refresh while off";

    // On with both decks stopped (the first track still loading).
    e.am().ponerActivo(true);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(e.deck(0).cargando());
    EXPECT_GE(e.barra->height(), 24);
    EXPECT_EQ(e.barra->sonando().texto(), u"Sonando: —"_s);
    // The first track comes next: what the Automix page names too.
    EXPECT_EQ(e.barra->sigue().texto(), u"Sigue: Alba"_s);
    EXPECT_FALSE(e.visible(e.barra->cuenta()));
    EXPECT_FALSE(e.visible(e.barra->progreso()));
    EXPECT_TRUE(e.visible(e.barra->mezclarYa()));
    e.guardarBarra(u"barra-parada"_s);
    // Purple from 0.85 at the leading edge to 0.55 at the trailing edge.
    const QImage img = pintar(*e.barra, 1, Color::fondo);
    EXPECT_TRUE(cerca(en(img, 0, 2), sobre(Color::fondo, Color::morado, 0.85)));
    EXPECT_TRUE(cerca(en(img, e.barra->width() - 1, 2), sobre(Color::fondo, Color::morado, 0.55)));

    clic(e.barra->detener(), QPointF(5, 5));
    EXPECT_FALSE(e.am().activo());
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(e.barra->height(), 0);
    // The refresh scheduled while on ends with that run.
    const int refrescos = e.barra->refrescos();
    e.temporizador.avanzar(milliseconds(2000));
    EXPECT_EQ(e.barra->refrescos(), refrescos);
    EXPECT_EQ(e.temporizador.pendientes(), 0u);
}

// The countdown before the mix point, refreshed every half second while nothing is published.
TEST(BarraAutomix, CuentaAtrasCadaMedioSegundo) {
    EscenaBarra e;
    e.tocar(0, e.a, EscenaAutomix::puntoMezcla - 75);
    e.m->ponerCrossfader(-1);
    e.am().ponerActivo(true);
    EXPECT_EQ(e.barra->sonando().texto(), u"Sonando: Alba"_s);
    EXPECT_EQ(e.barra->cuenta().texto(), u"Mezcla en 1:15 · 16 tiempos · Morph"_s);
    EXPECT_TRUE(e.visible(e.barra->cuenta()));
    EXPECT_FALSE(e.visible(e.barra->progreso()));
    e.guardarBarra(u"barra-cuenta"_s);

    // The deck plays on; the bar takes it up at its next half second.
    e.m.segundos(1.2);
    e.m.ejecutarTrabajos();
    const int refrescos = e.barra->refrescos();
    e.temporizador.avanzar(milliseconds(499));
    EXPECT_EQ(e.barra->refrescos(), refrescos);
    e.temporizador.avanzar(milliseconds(1));
    EXPECT_EQ(e.barra->refrescos(), refrescos + 1);
    EXPECT_EQ(e.barra->cuenta().texto(), u"Mezcla en 1:13 · 16 tiempos · Morph"_s);
    e.temporizador.avanzar(milliseconds(500));
    EXPECT_EQ(e.barra->refrescos(), refrescos + 2);

    // The beat count is shown even while the length is set in seconds; 0.4 s before the mix
    // point the time is rounded down.
    conPrefs(e.m, [](Preferencias& p) {
        p.automixDuracionAuto = false;
        p.automixTempo = AjusteTempoAutomix::sync;
    });
    conPrefs(e.m, [](Preferencias& p) { p.automixDuracionAuto = true; });
    e.deck(0).buscar(EscenaAutomix::puntoMezcla - 0.4);
    e.temporizador.avanzar(milliseconds(500));
    EXPECT_EQ(e.barra->cuenta().texto(), u"Mezcla en 0:00 · 16 tiempos · Sync"_s);
    EXPECT_EQ(BarraAutomix::textoCuenta(-3, e.m->prefs()), u"Mezcla en 0:00 · 16 tiempos · Sync"_s);
    EXPECT_EQ(BarraAutomix::textoCuenta(std::nan(""), e.m->prefs()),
              u"Mezcla en 0:00 · 16 tiempos · Sync"_s);
}

TEST(BarraAutomix, MezclandoConSuBarraYLosBotones) {
    EscenaBarra e;
    conPrefs(e.m, [](Preferencias& p) { p.automixTransicion = TransicionAutomix::eco; });
    e.tocar(0, e.a, 30);
    e.m.cargar(1, e.b);
    e.m->ponerCrossfader(-1);
    e.am().ponerActivo(true);
    correr(e.m, 2);
    EXPECT_EQ(e.barra->sigue().texto(), u"Sigue: Brisa"_s);

    clic(e.barra->mezclarYa(), QPointF(5, 5));
    EXPECT_TRUE(e.am().transicionando());
    correr(e.m, 60);
    ASSERT_TRUE(e.am().transicionando());
    EXPECT_EQ(e.barra->mezclando().texto(), u"Mezclando · Echo"_s);
    EXPECT_EQ(e.barra->mezclando().estilo().fuente.weight(), QFont::Bold);
    EXPECT_TRUE(e.visible(e.barra->progreso()));
    EXPECT_EQ(e.barra->progreso().width(), BarraAutomix::anchoProgreso);
    EXPECT_GT(e.am().progreso(), 0);
    EXPECT_EQ(e.barra->progreso().fraccion(), e.am().progreso());
    EXPECT_FALSE(e.visible(e.barra->cuenta()));
    e.guardarBarra(u"barra-mezclando"_s);

    while (e.am().transicionando())
        correr(e.m, 30);
    EXPECT_FALSE(e.visible(e.barra->progreso()));
    EXPECT_EQ(e.barra->sonando().texto(), u"Sonando: Brisa"_s);
    EXPECT_EQ(BarraAutomix::textoMezclando(std::nullopt), u"Mezclando"_s);
}

// Of decks 1 and 2, the playing one the crossfader lets through most, deck 1 on equal gains.
TEST(BarraAutomix, PlatoQueSuena) {
    struct Caso {
        const char* nombre;
        std::vector<int> tocando;
        double crossfader;
        const char* sonando;
    };
    const Caso casos[] = {
        {"nothing playing", {}, 0, "Sonando: —"},
        {"both, crossfader centred", {0, 1}, 0, "Sonando: Alba"},
        {"deck 3 alone", {2}, 0, "Sonando: —"},
        {"both, crossfader right", {0, 1}, 1, "Sonando: Brisa"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscenaBarra e;
        const Pista* pistas[] = {&e.a, &e.b, &e.a};
        for (int i : c.tocando)
            e.tocar(i, *pistas[i]);
        e.m->ponerCrossfader(c.crossfader);
        e.am().ponerActivo(true);
        EXPECT_EQ(e.barra->sonando().texto(), QString::fromUtf8(c.sonando));
        e.am().ponerActivo(false);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
