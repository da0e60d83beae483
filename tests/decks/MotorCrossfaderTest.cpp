#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

// Times add up in steps of 1/60 s on a clock near 1000 s.
constexpr double exacto = 1e-9;

struct Crossfader : ::testing::Test {
    Crossfader() {
        pruebas::sinKits(m);
        Preferencias p = m->prefs();
        p.automixDuracionAuto = false;
        p.automixSegundos = 2;
        m->ponerPrefs(p);
        pista = pruebas::pistaDe(pruebas::archivoSilencio("crossfader", 30 * 44100), 30);
        m.analisis = pruebas::analisisRecto(120, 0, 30);
    }

    void prefs(const std::function<void(Preferencias&)>& cambio) {
        Preferencias p = m->prefs();
        cambio(p);
        m->ponerPrefs(p);
    }

    MotorPrueba m;
    Pista pista;
};

// The arrows: Automix mixes when a deck plays on the side being left and a loaded deck
// waits on the other; otherwise the crossfader slides over Automix's transition length, and
// back to the centre always over 1.5 s.
TEST_F(Crossfader, Flechas) {
    // Sliding would start the stopped decks by their side opening.
    prefs([](Preferencias& p) { p.faderStart = false; });
    Deck& a = m.cargar(0, pista);
    Deck& b = m.cargar(1, pista);
    m->ponerCrossfader(-1);
    a.reproducir();
    m->transicion(1);
    EXPECT_TRUE(automixDe(m.motor()).transicionando());
    EXPECT_TRUE(b.tocando());
    m.segundos(2.05);
    EXPECT_FALSE(automixDe(m.motor()).transicionando());
    EXPECT_EQ(m->crossfader(), 1);
    EXPECT_FALSE(a.tocando());

    // Back to the centre: a slide even though deck 0 is loaded and deck 1 plays.
    m->transicion(0);
    EXPECT_FALSE(automixDe(m.motor()).transicionando());
    m.segundos(0.75);
    EXPECT_NEAR(m->crossfader(), 0.5, exacto);
    m.segundos(0.75);
    EXPECT_EQ(m->crossfader(), 0);

    // Nothing playing on the side being left: a slide of 2 s (the transition's length).
    b.pausar(false);
    m->transicion(1);
    EXPECT_FALSE(automixDe(m.motor()).transicionando());
    m.segundos(1);
    EXPECT_NEAR(m->crossfader(), 0.5, exacto);
    m.segundos(1);
    EXPECT_EQ(m->crossfader(), 1);

    // Decks on the centre take no part; the shortest slide is 0.05 s.
    a.ponerAsignacion(AsignacionCrossfader::centro);
    a.reproducir();
    prefs([](Preferencias& p) { p.automixSegundos = 0; });
    m->transicion(-1);
    EXPECT_FALSE(automixDe(m.motor()).transicionando());
    m.paso(2);
    const double t = (2.0 / 60) / 0.05;
    EXPECT_NEAR(m->crossfader(), 1 - 2 * t * t * (3 - 2 * t), exacto);
    m.paso(2);
    EXPECT_EQ(m->crossfader(), -1);
}

TEST_F(Crossfader, CorteYSalto) {
    struct Caso {
        double desde, corte;
    };
    for (const Caso c : {Caso{0, 1}, Caso{-0.2, 1}, Caso{0.3, -1}, Caso{1, -1}}) {
        m->cambiarA(c.desde);
        EXPECT_EQ(m->crossfader(), c.desde);
        m->cortarCrossfader();
        EXPECT_EQ(m->crossfader(), c.corte) << c.desde;
    }
    // A jump while a slide runs: the slide wins at the next tick.
    m->animarCrossfader(1, 1);
    m->cambiarA(-0.4);
    EXPECT_EQ(m->crossfader(), -0.4);
    m.paso();
    EXPECT_GT(m->crossfader(), -1);
    EXPECT_LT(m->crossfader(), -0.9);
}

// Fader start: a stopped, loaded deck with its channel fader up starts when the crossfader
// opens its side past a gain of 0.02, only on that move.
TEST_F(Crossfader, ArranquePorCrossfader) {
    prefs([](Preferencias& p) { p.curva = CurvaCrossfader::lineal; });
    Deck& b = m.cargar(1, pista);
    b.ponerVolumen(0.8);
    m->cambiarA(-1);
    m->cambiarA(-0.97); // gain 0.015
    EXPECT_FALSE(b.tocando());
    m->cambiarA(-0.95); // gain 0.025
    EXPECT_TRUE(b.tocando());
    b.pausar(false);
    m->cambiarA(-0.9);
    EXPECT_FALSE(b.tocando()) << "only the move across the threshold";
    b.reproducir();
    m->cambiarA(-1);
    m->cambiarA(-0.9);
    EXPECT_TRUE(b.tocando());
    b.pausar(false);

    struct Caso {
        const char* nombre;
        std::function<void()> antes;
        bool arranca;
    };
    const Caso casos[] = {
        {"sin fader start", [&] { prefs([](Preferencias& p) { p.faderStart = false; }); }, false},
        {"canal cerrado", [&] { b.ponerVolumen(0.03); }, false},
        {"en el centro", [&] { b.ponerAsignacion(AsignacionCrossfader::centro); }, false},
        {"cargando", [&] { b.cargar(pista); }, false},
        {"sin pista", [&] { b.expulsar(); }, false},
        {"todo en orden", [] {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m->cambiarA(-1);
        c.antes();
        m->cambiarA(0);
        EXPECT_EQ(b.tocando(), c.arranca);
        m.ejecutarTrabajos();
        b.pausar(false);
        b.ponerVolumen(0.8);
        b.ponerAsignacion(AsignacionCrossfader::derecha);
        prefs([](Preferencias& p) { p.faderStart = true; });
        if (!b.pista()) m.cargar(1, pista);
    }

    // Decks 2 and 3 only in the four-deck layout.
    Deck& d = m.cargar(3, pista);
    m->cambiarA(-1);
    m->cambiarA(1);
    EXPECT_FALSE(d.tocando());
    b.pausar(false);
    m->ponerDisposicion(Disposicion::cuatro);
    m->cambiarA(-1);
    m->cambiarA(1);
    EXPECT_TRUE(d.tocando());
}

// A synced deck started by the crossfader comes in on its master's beat.
TEST_F(Crossfader, ArranqueSincronizadoEnFase) {
    Deck& a = m.cargar(0, pista);
    m.analisis = pruebas::analisisRecto(120, 0.21, 30);
    Deck& b = m.cargar(1, pista);
    a.ponerKeyLock(false);
    b.ponerKeyLock(false);
    m->cambiarA(-1);
    a.buscar(3.1);
    b.buscar(7.77);
    a.reproducir();
    m.paso(3);
    b.toqueSync();
    ASSERT_TRUE(b.sync());
    m->cambiarA(0);
    ASSERT_TRUE(b.tocando());
    m.paso();
    const auto fase = [](Deck& d) {
        const double x = d.beatEn(d.rt().candado.con([&] { return d.rt().posEnSalida(); }) / 44100);
        return x - std::floor(x);
    };
    double e = fase(a) - fase(b);
    e -= std::round(e);
    EXPECT_LT(std::fabs(e), 0.01);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
