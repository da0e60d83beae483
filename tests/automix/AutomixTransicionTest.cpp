#include "automix/Automix.h"

#include "fx/EfectoAudio.h"
#include "soporteAutomix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::conPrefs;
using pruebas::correr;
using pruebas::MotorPrueba;
using pruebas::pistaMuda;

constexpr double exacto = 1e-12;

double suave(double p) {
    return p * p * (3 - 2 * p);
}

// Two decks with a minute-long track each, deck 0 on the left going out and deck 1 on the
// right coming in; transitions of one second (60 engine steps).
struct Transiciones : ::testing::Test {
    Transiciones() : a(m->deck(0)), b(m->deck(1)) {
        pruebas::sinKits(m);
        pruebas::sinKeyLock(m);
        conPrefs(m, [](Preferencias& p) {
            p.automixDuracionAuto = false;
            p.automixSegundos = 1;
            p.automixTempo = AjusteTempoAutomix::no;
        });
        pistaA = pistaMuda(m, "sale", 60, 120);
        pistaB = pistaMuda(m, "entra", 60, 120);
        m.cargar(0, pistaA);
        m.cargar(1, pistaB);
    }

    Automix& am() { return automixDe(m.motor()); }

    // Deck 0 playing from 10 s and heard alone, deck 1 stopped at its start.
    void preparar(TransicionAutomix estilo) {
        conPrefs(m, [estilo](Preferencias& p) { p.automixTransicion = estilo; });
        a.pausar(false);
        b.pausar(false);
        b.buscar(0);
        a.buscar(10);
        a.reproducir();
        m->ponerCrossfader(-1);
        m.paso();
    }

    // Starts the transition; answers its start on the engine's clock.
    double empezar() {
        am().transicionar(a, b, false);
        return m.reloj->monotono();
    }

    std::shared_ptr<EfectoAudio> extra(Deck& d, size_t i = 0) {
        return d.rt().candado.con([&] { return d.rt().fxTransicion[i]; });
    }
    DeckRT::Rampa rampa(Deck& d) {
        return d.rt().candado.con([&] { return d.rt().rampa; });
    }
    bool reverso(Deck& d) {
        return d.rt().candado.con([&] { return d.rt().reverse; });
    }

    MotorPrueba m;
    Deck& a;
    Deck& b;
    Pista pistaA, pistaB;
};

// Each style, step by step: the crossfader on its curve, the kills, filters, one-shot
// actions and effects at their moments, and everything neutral again at the end with the
// outgoing deck paused.
TEST_F(Transiciones, CadaEstiloPasoAPaso) {
    struct Caso {
        TransicionAutomix estilo;
        // The crossfader's share of its way at progress p.
        double (*k)(double p);
    };
    const Caso casos[] = {
        {TransicionAutomix::fade, [](double p) { return suave(p); }},
        {TransicionAutomix::eq, [](double p) { return suave(p); }},
        {TransicionAutomix::filtro, [](double p) { return suave(p); }},
        {TransicionAutomix::eco, [](double p) { return std::min(1.6 * p, 1.0); }},
        {TransicionAutomix::brake, [](double p) { return std::min(1.4 * p, 1.0); }},
        {TransicionAutomix::reverse, [](double p) { return p < 0.7 ? 0.5 * suave(p) : 1; }},
        {TransicionAutomix::backspin, [](double p) { return p < 0.5 ? 0.6 * suave(p) : 1; }},
        {TransicionAutomix::riser, [](double p) { return p < 0.92 ? 0.15 * p : 1; }},
        {TransicionAutomix::waves, [](double p) { return suave(p); }},
    };
    using E = TransicionAutomix;
    for (const Caso& c : casos) {
        const E e = c.estilo;
        SCOPED_TRACE(std::string(valorCrudo(e)));
        preparar(e);
        const double t0 = empezar();
        EXPECT_TRUE(am().transicionando());
        EXPECT_EQ(am().estiloActual(), e);
        EXPECT_TRUE(b.tocando());
        EXPECT_EQ(b.killBajos(), e == E::eq);
        EXPECT_EQ(b.filtro(), e == E::filtro ? -0.85 : 0);
        if (e == E::riser || e == E::waves) {
            const auto r = extra(a);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->nombre(), e == E::riser ? "Riser" : "Waves");
            EXPECT_EQ(r->mezcla(), 0.0f);
            EXPECT_EQ(r->parametro(), e == E::riser ? 0.5f : 0.4f);
            EXPECT_TRUE(r->activo());
            EXPECT_EQ(extra(b) != nullptr, e == E::waves);
        }

        int pasos = 0;
        bool vioGiro = false;
        for (;;) {
            m.paso();
            ++pasos;
            const double p = std::min((m.reloj->monotono() - t0) / 1.0, 1.0);
            if (p >= 1) break;
            const double s = suave(p);
            EXPECT_NEAR(am().progreso(), p, exacto);
            EXPECT_NEAR(m->crossfader(), -1 + 2 * c.k(p), exacto) << "p " << p;
            EXPECT_EQ(b.killBajos(), e == E::eq && p < 0.5);
            EXPECT_EQ(a.killBajos(), e == E::eq && p >= 0.5);
            if (e == E::filtro) {
                EXPECT_NEAR(a.filtro(), 0.85 * s, exacto);
                EXPECT_NEAR(b.filtro(), -0.85 * (1 - s), exacto);
            } else if (e == E::riser) {
                EXPECT_NEAR(a.filtro(), 0.6 * p, exacto);
                EXPECT_EQ(extra(a)->mezcla(), float(std::min(1.1 * p, 1.0)));
            } else {
                EXPECT_EQ(a.filtro(), 0);
            }
            if (e == E::waves) {
                const auto w = float(std::sin(std::numbers::pi * p));
                EXPECT_EQ(extra(a)->mezcla(), w);
                EXPECT_EQ(extra(b)->mezcla(), w);
            }
            EXPECT_EQ(a.instantActivo()[0], e == E::eco && p >= 0.45 && p < 0.6);
            if (e == E::brake) {
                EXPECT_EQ(rampa(a) == DeckRT::Rampa::frenado, p >= 0.55);
            }
            EXPECT_EQ(reverso(a), e == E::reverse && p >= 0.35);
            if (e == E::backspin && p < 0.5) {
                EXPECT_EQ(rampa(a), DeckRT::Rampa::ninguna);
            }
            if (e == E::backspin && p >= 0.5 && !vioGiro) {
                EXPECT_EQ(rampa(a), DeckRT::Rampa::backspin);
                vioGiro = true;
            }
        }
        EXPECT_GE(pasos, 60);
        EXPECT_LE(pasos, 61);
        EXPECT_FALSE(am().transicionando());
        EXPECT_EQ(am().progreso(), 0);
        EXPECT_FALSE(am().estiloActual());
        EXPECT_EQ(m->crossfader(), 1);
        EXPECT_FALSE(a.killBajos());
        EXPECT_FALSE(b.killBajos());
        EXPECT_EQ(a.filtro(), 0);
        EXPECT_EQ(b.filtro(), 0);
        EXPECT_FALSE(a.instantActivo()[0]);
        EXPECT_FALSE(reverso(a));
        EXPECT_FALSE(a.tocando());
        EXPECT_TRUE(b.tocando());
        for (Deck* d : {&a, &b}) {
            if (const auto r = extra(*d)) {
                EXPECT_FALSE(r->activo()) << "off at once, released later";
            }
        }
    }
}

// The octave applied to the incoming tempo and whether the two tempos match; the automatic
// style follows: EQ when the tempo is adjusted, Fade otherwise.
TEST_F(Transiciones, OctavaYCompatibilidad) {
    struct Caso {
        double saliente, pitch, entrante;
        double octava;
        bool compatibles;
    };
    const Caso casos[] = {
        {128, 0, 64, 2, true},     {126, 0, 250, 0.5, true},    {126, 0, 145, 1, false},
        {120, 0.05, 112, 1, true}, {100, 0, 111.9, 1, true},    {100, 0, 112.1, 1, false},
        {75, 0, 100, 1, false},    {150, 0, 100, 1, false},     {0, 0, 120, 1, false},
        {120, 0, 0, 1, false},     {120, -0.5, 120, 0.5, true}, {60, 0, 250, 0.5, false},
    };
    conPrefs(m, [](Preferencias& p) { p.automixTempo = AjusteTempoAutomix::sync; });
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.saliente << " (" << c.pitch << ") ← " << c.entrante);
        const Automix::Encaje e =
            Automix::encaje(c.saliente, c.saliente * (1 + c.pitch), c.entrante);
        EXPECT_EQ(e.octava, c.octava);
        EXPECT_EQ(e.compatibles, c.compatibles);

        a.pausar(false);
        b.pausar(false);
        m.analisisDe.clear();
        m.analisis = pruebas::analisisRecto(c.saliente, 0, 60);
        m.cargar(0, pistaA);
        m.analisis = pruebas::analisisRecto(c.entrante, 0, 60);
        m.cargar(1, pistaB);
        a.ponerPitch(c.pitch);
        preparar(TransicionAutomix::automatica);
        empezar();
        EXPECT_EQ(am().estiloActual(),
                  c.compatibles ? TransicionAutomix::eq : TransicionAutomix::fade);
        EXPECT_EQ(b.sync(), c.compatibles);
        if (c.compatibles) {
            EXPECT_NEAR(b.bpmActual() * c.octava, a.bpmActual(), 1e-9);
        }
        correr(m, 61);
        EXPECT_FALSE(am().transicionando());
    }
}

// The random style is one of the nine named styles, drawn as one choice among nine: a few
// hundred seeded draws reach each of them and nothing else.
TEST_F(Transiciones, AleatoriaEligeEntreLosEstilosConNombre) {
    std::mt19937 generador(20240611);
    std::vector<size_t> pedidos;
    am().ponerAzar([&](size_t n) {
        pedidos.push_back(n);
        return std::uniform_int_distribution<size_t>(0, n - 1)(generador);
    });
    preparar(TransicionAutomix::aleatoria);
    constexpr int sorteos = 300;
    std::set<TransicionAutomix> vistos;
    for (int i = 0; i < sorteos; ++i) {
        // Back and forth: each transition ends the one before.
        if (i % 2 == 0)
            am().transicionar(a, b, false);
        else
            am().transicionar(b, a, false);
        ASSERT_TRUE(am().estiloActual());
        vistos.insert(*am().estiloActual());
    }
    using E = TransicionAutomix;
    EXPECT_EQ(vistos, (std::set<E>{E::fade, E::eq, E::filtro, E::eco, E::brake, E::reverse,
                                   E::backspin, E::riser, E::waves}));
    EXPECT_EQ(pedidos, std::vector<size_t>(sorteos, 9));
}

// Tempo handling: Morph glides both decks together and resets them at the end; Sync leaves
// the incoming deck on the outgoing tempo, beat-aligned; neither happens when the outgoing
// deck is not playing.
TEST_F(Transiciones, AjusteDeTempo) {
    m.analisisDe.clear();
    m.analisis = pruebas::analisisRecto(120, 0, 60);
    m.cargar(0, pistaA);
    m.analisis = pruebas::analisisRecto(126, 0.17, 60);
    m.cargar(1, pistaB);

    conPrefs(m, [](Preferencias& p) { p.automixTempo = AjusteTempoAutomix::morph; });
    preparar(TransicionAutomix::fade);
    const double t0 = empezar();
    EXPECT_NEAR(b.pitch(), 120.0 / 126 - 1, exacto);
    bool mitad = false;
    for (;;) {
        m.paso();
        const double p = std::min(m.reloj->monotono() - t0, 1.0);
        if (p >= 1) break;
        const double objetivo = 120 + suave(p) * 6;
        EXPECT_NEAR(b.pitch(), objetivo / 126 - 1, exacto);
        EXPECT_NEAR(a.pitch(), objetivo / 120 - 1, exacto);
        EXPECT_FALSE(b.sync()) << "the glide ends the sync";
        if (std::fabs(p - 0.5) < 1e-9) {
            mitad = true;
            EXPECT_NEAR(a.bpmActual(), 123, 1e-9);
            EXPECT_NEAR(b.bpmActual(), 123, 1e-9);
        }
    }
    EXPECT_TRUE(mitad);
    EXPECT_EQ(a.pitch(), 0);
    EXPECT_EQ(b.pitch(), 0);
    EXPECT_FALSE(a.tocando());
    EXPECT_TRUE(b.tocando());

    // Sync: the incoming deck keeps the outgoing tempo, its beat on the outgoing deck's.
    conPrefs(m, [](Preferencias& p) { p.automixTempo = AjusteTempoAutomix::sync; });
    b.resetTempo();
    preparar(TransicionAutomix::fade);
    empezar();
    m.paso();
    const auto fase = [](Deck& d) {
        const double b = d.beatEn(d.rt().candado.con([&] { return d.rt().posEnSalida(); }) / 44100);
        return b - std::floor(b);
    };
    double desfase = fase(a) - fase(b);
    desfase -= std::round(desfase);
    EXPECT_LT(std::fabs(desfase), 0.01);
    correr(m, 61);
    EXPECT_FALSE(am().transicionando());
    EXPECT_TRUE(b.sync());
    EXPECT_NEAR(b.pitch(), 120.0 / 126 - 1, exacto);
    EXPECT_EQ(a.pitch(), 0);

    // The outgoing deck stopped: nothing to match.
    b.resetTempo();
    preparar(TransicionAutomix::automatica);
    a.pausar(false);
    empezar();
    EXPECT_EQ(am().estiloActual(), TransicionAutomix::fade);
    EXPECT_FALSE(b.sync());
    EXPECT_EQ(b.pitch(), 0);
}

// The clean-up: the queue loses every occurrence of the track that went out; a transition
// started during another finishes the first at once; a deck on the centre leaves the
// crossfader there; switching Automix off finishes a running transition.
TEST_F(Transiciones, Limpieza) {
    const QUuid x = QUuid::createUuid();
    const QUuid y = QUuid::createUuid();
    m->biblioteca().ponerCola({a.pista()->id, x, a.pista()->id, y});
    conPrefs(m, [](Preferencias& p) { p.automixQuitarAlSonar = true; });
    preparar(TransicionAutomix::fade);
    empezar();
    correr(m, 61);
    EXPECT_EQ(m->biblioteca().cola(), (std::vector<QUuid>{x, y}));
    conPrefs(m, [](Preferencias& p) { p.automixQuitarAlSonar = false; });

    // A second transition while the first runs: the first lands at once, the second starts
    // from there (here back towards deck 0, which plays again from where it stopped).
    preparar(TransicionAutomix::brake);
    empezar();
    correr(m, 36);
    EXPECT_EQ(rampa(a), DeckRT::Rampa::frenado);
    const double donde = a.posicion();
    am().transicionar(b, a, true);
    EXPECT_TRUE(a.tocando());
    EXPECT_NEAR(a.posicion(), donde, 0.05);
    EXPECT_EQ(rampa(a), DeckRT::Rampa::ninguna) << "the brake ended with the first transition";
    m.paso();
    EXPECT_NEAR(m->crossfader(), 1 - 2 * std::min(1.4 / 60, 1.0), exacto);
    correr(m, 60);
    EXPECT_EQ(m->crossfader(), -1);
    EXPECT_FALSE(b.tocando());
    EXPECT_TRUE(a.tocando());

    // Towards a deck on the centre.
    b.ponerAsignacion(AsignacionCrossfader::centro);
    preparar(TransicionAutomix::fade);
    empezar();
    correr(m, 61);
    EXPECT_EQ(m->crossfader(), 0);
    b.ponerAsignacion(AsignacionCrossfader::derecha);

    // Switching off during a transition.
    preparar(TransicionAutomix::eq);
    am().ponerActivo(true);
    empezar();
    correr(m, 40);
    EXPECT_TRUE(a.killBajos());
    am().ponerActivo(false);
    EXPECT_FALSE(am().transicionando());
    EXPECT_FALSE(am().siguiente());
    EXPECT_EQ(m->crossfader(), 1);
    EXPECT_FALSE(a.killBajos());
    EXPECT_FALSE(a.tocando());
    EXPECT_TRUE(b.tocando());
}

// The transition effects are switched off at the end and released four seconds later; a
// release that comes due after a newer transition has put its own effect in the slot leaves
// that effect in place.
TEST_F(Transiciones, LosEfectosSeRetiranCuatroSegundosDespues) {
    preparar(TransicionAutomix::waves);
    empezar();
    const std::weak_ptr<EfectoAudio> primeroA = extra(a);
    const std::weak_ptr<EfectoAudio> primeroB = extra(b);
    while (am().transicionando())
        correr(m, 1);
    const double fin = m.reloj->monotono();
    ASSERT_TRUE(extra(a));
    EXPECT_FALSE(extra(a)->activo());

    // Half a second later the other way: both decks get new effects.
    correr(m, 30);
    am().transicionar(b, a, false);
    const auto nuevoA = extra(a);
    const auto nuevoB = extra(b);
    ASSERT_TRUE(nuevoA && nuevoB);
    EXPECT_NE(nuevoA, primeroA.lock());
    // Past the first transition's release, before the second's.
    while (m.reloj->monotono() - fin < Automix::retiroEfectos + 0.01)
        correr(m, 1);
    EXPECT_EQ(extra(a), nuevoA);
    EXPECT_EQ(extra(b), nuevoB);
    EXPECT_TRUE(primeroA.expired());
    EXPECT_TRUE(primeroB.expired());

    // The second transition's own release, four seconds after it ended.
    m.reloj->avanzar(Automix::retiroEfectos);
    m->tick();
    EXPECT_FALSE(extra(a));
    EXPECT_FALSE(extra(b));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
