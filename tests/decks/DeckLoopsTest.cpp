#include "decks/Deck.h"

#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::analisisRecto;
using pruebas::MotorPrueba;
using pruebas::pistaSeno;

// Every position below is exact on the 120 BPM grid (a beat every 0.5 s) up to rounding.
constexpr double exacto = 1e-9;
constexpr double paso = 1.0 / 60;

MotorPrueba::Opciones conPrefs(const Preferencias& p, std::vector<Pista> pistas = {}) {
    MotorPrueba::Opciones o;
    o.ajustes.insert(QString::fromLatin1(Preferencias::clave), p.json());
    o.pistas = std::move(pistas);
    return o;
}

struct LoopRT {
    bool activo;
    double ini, fin; // seconds
};

LoopRT loopRT(Deck& d) {
    DeckRT& r = d.rt();
    return r.candado.con([&] { return LoopRT{r.loopActivo, r.loopIni / r.sr, r.loopFin / r.sr}; });
}

bool slipRT(Deck& d) {
    return d.rt().candado.con([&] { return d.rt().slipActivo; });
}

TEST(DeckLoops, AutoLoopEnElRenderYSusConmutaciones) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(1.2); // beat 2.4
    d.reproducir();
    d.autoLoop();
    EXPECT_TRUE(d.loopActivo());
    EXPECT_NEAR(d.loopIni(), 1.0, exacto) << "snapped back to beat 2";
    EXPECT_NEAR(d.loopFin(), 3.0, exacto);
    m.segundos(3); // 1.2 + 3 = 4.2 wraps into [1, 3)
    EXPECT_NEAR(d.posicionAhora(), 2.2, exacto);
    EXPECT_TRUE(d.tocando());

    // Another length keeps the start; the same length again ends the loop.
    d.autoLoop(2);
    EXPECT_NEAR(d.loopIni(), 1.0, exacto);
    EXPECT_NEAR(d.loopFin(), 2.0, exacto);
    EXPECT_EQ(d.loopBeats(), 2);
    d.autoLoop(2);
    EXPECT_FALSE(d.loopActivo());
    EXPECT_FALSE(loopRT(d).activo);
    d.autoLoop();
    EXPECT_TRUE(d.loopActivo());
    d.autoLoop();
    EXPECT_FALSE(d.loopActivo()) << "without a length the button toggles";
    d.loopOff();
    EXPECT_FALSE(d.loopActivo());
}

TEST(DeckLoops, ElInicioSeAjustaAlBeatOAlPaso) {
    struct Caso {
        bool cuantizar;
        double beats;
        double enBeat; // where the loop is asked for
        double inicioBeat;
    };
    const Caso casos[] = {
        {true, 4, 10.85, 10},      // the next beat is 0.15 beat away: back to this one
        {true, 4, 10.9, 11},       // less than 1/8 of a beat before the next: that one
        {true, 0.25, 10.3, 10.25}, // a 1/4-beat loop snaps on quarter beats
        {true, 0.25, 10.49, 10.5},
        {false, 4, 10.85, 10.85}, // without quantisation, the heard position
    };
    MotorPrueba m;
    pruebas::sinKits(m);
    m.analisis = analisisRecto(120, 0, 20);
    Deck& d = m.cargar(0, pistaSeno("inicio", 20));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.enBeat);
        Preferencias prefs = m->prefs();
        prefs.cuantizarLoops = c.cuantizar;
        m->ponerPrefs(prefs);
        d.loopOff();
        d.buscar(c.enBeat * 0.5);
        d.autoLoop(c.beats);
        EXPECT_NEAR(d.loopIni(), c.inicioBeat * 0.5, exacto);
        EXPECT_NEAR(d.loopFin(), (c.inicioBeat + c.beats) * 0.5, exacto);
    }
}

// A grid whose beats come ever closer: a loop spans beats of the grid, not fixed seconds.
TEST(DeckLoops, ConTempoVariableLosLoopsSiguenLaRejilla) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Analisis a = analisisRecto(120, 0, 40);
    a.beats.clear();
    for (int k = 0; k < 100; ++k)
        a.beats.push_back(0.5 * k - 0.001 * k * k);
    m.analisis = a;
    Deck& d = m.cargar(0, pistaSeno("variable", 40));
    ASSERT_TRUE(d.rejilla());
    const double beat10 = d.tiempoDe(10);
    d.buscar(beat10 + 0.01);
    d.autoLoop(4);
    EXPECT_NEAR(d.loopIni(), beat10, 1e-6);
    EXPECT_NEAR(d.loopFin(), d.tiempoDe(14), 1e-6);
    EXPECT_NEAR(d.beatEn(d.loopFin()) - d.beatEn(d.loopIni()), 4, 1e-6);
    d.loopOff();

    // A jump of 8 beats covers the grid's beats, fewer seconds later in the track.
    d.buscar(d.tiempoDe(20));
    d.saltar(2);
    EXPECT_NEAR(d.beatEn(d.posicionAhora()), 28, 1e-6);
    d.buscar(d.tiempoDe(60));
    d.saltar(2);
    EXPECT_NEAR(d.beatEn(d.posicionAhora()), 68, 1e-6);
}

TEST(DeckLoops, MitadDobleYFinalDePista) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    // Without a loop only the length of the next one changes.
    d.loopDoble();
    EXPECT_EQ(d.loopBeats(), 8);
    EXPECT_FALSE(d.loopActivo());
    for (int i = 0; i < 10; ++i)
        d.loopMitad();
    EXPECT_EQ(d.loopBeats(), 1.0 / 32);
    for (int i = 0; i < 20; ++i)
        d.loopDoble();
    EXPECT_EQ(d.loopBeats(), 64);

    d.ponerLoopBeats(4);
    d.buscar(2);
    d.autoLoop();
    d.loopMitad();
    EXPECT_NEAR(d.loopIni(), 2, exacto);
    EXPECT_NEAR(d.loopFin(), 3, exacto) << "the running loop keeps its start";
    d.loopDoble();
    d.loopDoble();
    EXPECT_NEAR(d.loopFin(), 6, exacto);

    // Near the end: the loop ends at the track end and keeps its beats.
    d.loopOff();
    d.ponerLoop(19, 4);
    EXPECT_NEAR(d.loopFin(), 20, exacto);
    EXPECT_NEAR(d.loopIni(), 18, exacto);
    EXPECT_EQ(d.loopBeats(), 4);
}

TEST(DeckLoops, LoopManualYReloop) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(5.1);
    d.reproducir();
    // Out without in: from four beats back to the heard position snapped, then to its start.
    d.loopOut();
    EXPECT_NEAR(d.loopIni(), 3.1, exacto);
    EXPECT_NEAR(d.loopFin(), 5.0, exacto);
    EXPECT_NEAR(d.loopBeats(), 3.8, exacto);
    EXPECT_NEAR(d.posicionAhora(), 3.1, exacto);
    m.segundos(2); // 3.1 + 2 wraps at 5.0 after 1.9 s
    EXPECT_NEAR(d.posicionAhora(), 3.2, exacto);

    d.loopOff();
    d.buscar(8.1);
    d.loopIn(); // 8.0
    d.buscar(8.2);
    d.loopOut();
    EXPECT_FALSE(loopRT(d).activo) << "an out point too close to the in point";
    d.buscar(9.8);
    d.loopOut(); // the in point is still armed
    EXPECT_NEAR(d.loopIni(), 8.0, exacto);
    EXPECT_NEAR(d.loopFin(), 10.0, exacto);
    EXPECT_EQ(d.loopBeats(), 4);
    EXPECT_NEAR(d.posicionAhora(), 8.0, exacto);

    // Reloop brings back the last loop set (a roll does not replace it).
    d.loopOff();
    d.buscar(15);
    d.bounce(1, true);
    d.bounce(1, false);
    d.reloop();
    EXPECT_TRUE(d.loopActivo());
    EXPECT_NEAR(d.loopIni(), 8.0, exacto);
    EXPECT_NEAR(d.loopFin(), 10.0, exacto);
    EXPECT_NEAR(d.posicionAhora(), 8.0, exacto);
}

TEST(DeckLoops, LoopsGuardadosConSuNombre) {
    const Pista p = pistaSeno("guardados", 20);
    MotorPrueba m(conPrefs(Preferencias{}, {p}));
    pruebas::sinKits(m);
    m.analisis = analisisRecto(120, 0, 20);
    Deck& d = m.cargar(0, p);

    d.guardarLoop(0);
    EXPECT_EQ(d.mensaje(), QString("Activa un loop para guardarlo"));
    EXPECT_EQ(d.loops(), Deck::Loops{});
    d.activarLoop(0);
    EXPECT_EQ(d.loops(), Deck::Loops{}) << "an empty slot saves the loop, and there is none";

    const std::pair<double, const char*> nombres[] = {{0.5, "1/2"}, {3, "3"}, {1.5, "1.5"}};
    int i = 1;
    for (const auto& [beats, nombre] : nombres) {
        d.ponerLoop(2, beats);
        d.guardarLoop(i);
        ASSERT_TRUE(d.loops()[size_t(i)]);
        const LoopGuardado& l = *d.loops()[size_t(i)];
        EXPECT_EQ(l.nombre, QString(nombre));
        EXPECT_NEAR(l.inicio, 2, exacto);
        EXPECT_NEAR(l.fin, 2 + beats * 0.5, exacto);
        ++i;
    }
    const auto guardados = m->biblioteca().pista(p.id)->loops;
    ASSERT_TRUE(guardados);
    EXPECT_EQ(guardados->size(), 8u);
    EXPECT_EQ((*guardados)[2], d.loops()[2]);

    // Activating a saved loop sets it and jumps there; again with the same start ends it.
    d.loopOff();
    d.buscar(9);
    d.activarLoop(2);
    EXPECT_TRUE(d.loopActivo());
    EXPECT_NEAR(d.loopFin(), 3.5, exacto);
    EXPECT_NEAR(d.posicionAhora(), 2, exacto);
    EXPECT_NEAR(d.loopBeats(), 3, exacto);
    d.activarLoop(2);
    EXPECT_FALSE(d.loopActivo());

    d.borrarLoop(2);
    EXPECT_FALSE(d.loops()[2]);
    EXPECT_FALSE((*m->biblioteca().pista(p.id)->loops)[2]);
    for (const int fuera : {-1, 8}) {
        d.guardarLoop(fuera);
        d.activarLoop(fuera);
        d.borrarLoop(fuera);
    }
    EXPECT_EQ(m->biblioteca().pista(p.id)->loops->size(), 8u);
}

TEST(DeckLoops, ElRollVuelveDondeIriaLaPista) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(4.1);
    d.reproducir();
    m.segundos(0.5); // 4.6, beat 9.2
    d.bounce(0.25, true);
    EXPECT_NEAR(d.loopIni(), 4.5, exacto) << "on the quarter-beat step before";
    EXPECT_NEAR(d.loopFin(), 4.625, exacto);
    EXPECT_TRUE(slipRT(d));
    EXPECT_EQ(d.loopBeats(), 4) << "a roll leaves the loop length alone";
    m.segundos(1);
    const double enElRoll = d.posicionAhora();
    EXPECT_GE(enElRoll, 4.5);
    EXPECT_LT(enElRoll, 4.625);
    d.bounce(0, false);
    EXPECT_FALSE(d.loopActivo());
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 5.6 + paso, exacto);

    // Over a running loop: the loop comes back at the release.
    d.ponerLoop(8, 8);
    d.buscar(9);
    d.bounce(1, true);
    d.bounce(0.5, true); // a second roll over the first keeps what was there before
    EXPECT_NEAR(d.loopFin() - d.loopIni(), 0.25, exacto);
    d.bounce(1, false);
    EXPECT_TRUE(d.loopActivo());
    EXPECT_NEAR(d.loopIni(), 8, exacto);
    EXPECT_NEAR(d.loopFin(), 12, exacto);
    d.bounce(1, false); // a release without a roll changes nothing
    EXPECT_TRUE(d.loopActivo());

    // A load ends a roll held over a loop: the release brings back nothing of the old track.
    d.bounce(1, true);
    d.pausar(false);
    pruebas::cargarConTempo(m, 0, 120, 20);
    ASSERT_EQ(d.mensaje(), std::nullopt);
    d.bounce(1, false);
    EXPECT_FALSE(loopRT(d).activo);
}

TEST(DeckLoops, PadXYDeLoop) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(6.01);
    d.reproducir();
    const std::pair<double, double> rolls[] = {{0.1, 1.0 / 16}, {0.2, 1.0 / 8}, {0.5, 1.0 / 4},
                                               {0.79, 1.0 / 2}, {0.8, 1},       {3, 1},
                                               {-1, 1.0 / 16}};
    d.padLoop(rolls[0].first, 1, true);
    const double inicio = d.loopIni();
    EXPECT_NEAR(inicio, 6.0, exacto) << "1/16-beat steps: 6.01 s lies 0.02 beat into beat 12";
    EXPECT_EQ(d.filtro(), 1);
    for (const auto& [x, beats] : rolls) {
        SCOPED_TRACE(x);
        d.padLoop(x, 0.25, true);
        EXPECT_NEAR(d.loopIni(), inicio, exacto) << "moving keeps the start";
        EXPECT_NEAR(d.loopFin() - d.loopIni(), beats * 0.5, exacto);
        EXPECT_EQ(d.filtro(), -0.5);
        EXPECT_EQ(d.rt().filtro.valor(), -0.5);
    }
    d.padLoop(std::numeric_limits<double>::quiet_NaN(), 0.5, true);
    EXPECT_EQ(d.filtro(), -0.5) << "a coordinate that is not a number is ignored";
    d.padLoop(0.5, 0.9, false);
    EXPECT_FALSE(d.loopActivo());
    EXPECT_EQ(d.filtro(), 0);
    EXPECT_FALSE(slipRT(d));
}

TEST(DeckLoops, SaltosDeBeat) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(3.3);
    d.reproducir();
    m.paso();
    d.saltar(1);
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 5.3 + 2 * paso, exacto);
    d.ponerSaltoBeats(0.5);
    d.saltar(-1);
    EXPECT_NEAR(d.posicionAhora(), 5.05 + 2 * paso, exacto);

    // With a loop the two move together, in one step.
    d.ponerSaltoBeats(4);
    d.ponerLoop(4, 4);
    d.buscar(5);
    d.saltar(1);
    EXPECT_NEAR(d.loopIni(), 6, exacto);
    EXPECT_NEAR(d.loopFin(), 8, exacto);
    EXPECT_NEAR(d.posicionAhora(), 7, exacto);
    m.segundos(1.5); // 7 + 1.5 wraps at 8
    EXPECT_NEAR(d.posicionAhora(), 6.5, exacto);
    d.saltar(-1);
    EXPECT_NEAR(d.loopIni(), 4, exacto);
    EXPECT_NEAR(d.posicionAhora(), 4.5, exacto);
}

// With an output latency, a beat jump moves the read head by exactly its beats, so the beat's
// phase is kept; a second jump made before the first is heard adds to it.
TEST(DeckLoops, SaltosConLatenciaGuardanLaFase) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    DeckRT& rt = d.rt();
    const auto cabeza = [&rt] { return rt.posEnSalida() / rt.sr; };
    d.buscar(3.3);
    d.reproducir();
    rt.latenciaSalida = 0.05; // after the output has started: it sets its own
    m.segundos(0.5);
    const double antes = cabeza();
    d.saltar(1); // 4 beats: 2 s
    EXPECT_NEAR(cabeza(), antes + 2, exacto);
    m.paso(); // rendered, not heard yet
    d.saltar(1);
    EXPECT_NEAR(cabeza(), antes + 4 + paso, exacto);
}

TEST(DeckLoops, Slicer) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(9.1); // beat 18.2: the 8-beat window from beat 16
    d.ponerSlicer(true);
    EXPECT_NEAR(d.slicerInicio(), 8, exacto);

    // Stopped: a slice starts the deck 3 beats into the window and plays on.
    d.slice(3, true);
    EXPECT_EQ(d.sliceActivo(), 3);
    EXPECT_TRUE(d.tocando());
    EXPECT_NEAR(d.posicionAhora(), 9.5, exacto);
    m.segundos(1);
    EXPECT_NEAR(d.posicionAhora(), 10.5, exacto);
    d.slice(6, true); // retargets
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 11 + paso, exacto);
    d.slice(2, false);
    EXPECT_EQ(d.sliceActivo(), 6) << "the release of another pad does nothing";
    d.slice(6, false);
    EXPECT_FALSE(d.sliceActivo());
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 9.1 + 1 + 2 * paso, exacto) << "where the track would be";

    // With slicerLoop the slice repeats while held.
    d.ponerSlicerLoop(true);
    d.slice(0, true);
    EXPECT_TRUE(d.loopActivo());
    EXPECT_NEAR(d.loopIni(), 8, exacto);
    EXPECT_NEAR(d.loopFin(), 8.5, exacto);
    m.segundos(1.25);
    EXPECT_NEAR(d.posicionAhora(), 8.25, exacto);
    d.slice(0, false);
    EXPECT_FALSE(d.loopActivo());
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 10.1 + 1.25 + 3 * paso, exacto);

    // Without a tempo the pads do nothing.
    m.analisis = analisisRecto(0, 0, 20);
    Deck& sin = m.cargar(1, pistaSeno("sin tempo", 20));
    sin.slice(1, true);
    EXPECT_FALSE(sin.sliceActivo());
}

TEST(DeckLoops, LoopDesdeUnHotCue) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(3.1);
    d.cueLoop(2);
    ASSERT_TRUE(d.cues()[2]);
    EXPECT_EQ(d.cues()[2]->tiempo, 3.0) << "an empty slot is set (quantised)";
    EXPECT_FALSE(d.loopActivo());
    d.buscar(12);
    d.ponerLoopBeats(2);
    d.cueLoop(2);
    EXPECT_TRUE(d.loopActivo());
    EXPECT_NEAR(d.loopIni(), 3, exacto);
    EXPECT_NEAR(d.loopFin(), 4, exacto);
    EXPECT_NEAR(d.posicionAhora(), 3, exacto);
}

TEST(DeckLoops, SinPistaNadaCambia) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = m->deck(0);
    d.ponerLoop(1, 4);
    d.autoLoop();
    d.bounce(1, true);
    d.saltar(1);
    d.slice(0, true);
    d.loopOut();
    EXPECT_FALSE(loopRT(d).activo);
    EXPECT_FALSE(d.loopActivo());
    EXPECT_FALSE(d.sliceActivo());
    EXPECT_FALSE(slipRT(d));
}

TEST(DeckLoops, FormatoDeBeats) {
    const std::pair<double, const char*> casos[] = {
        {1, "1"},
        {2, "2"},
        {1.5, "1.5"},
        {64, "64"},
        {0.5, "1/2"},
        {0.125, "1/8"},
        {0.0625, "1/16"},
        {1.0 / 32, "1/32"},
        {1.0 / 3, "1/3"},
        // Below a beat, a fraction that is no unit fraction keeps its numerator: the 3/4 size
        // and what halving it gives read apart from 1 and 1/3.
        {0.75, "3/4"},
        {0.375, "3/8"},
        {0.1875, "3/16"},
        {2.0 / 3, "2/3"},
        {0.75 - 1e-9, "3/4"}, // a length measured along the grid, off by rounding
        // A manual loop of no such fraction: one over its rounded reciprocal.
        {0.53, "1/2"},
        {0.93, "1/1"},
        {0.9, "9/10"},
        {3.8, "3.8"},
        {0, "0"},
        {-2, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& [b, texto] : casos)
        EXPECT_EQ(formatoBeats(b), QString(texto)) << b;
}

} // namespace
} // namespace tarvela
