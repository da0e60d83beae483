/*
 * Exercises a deck's transport: play, pause, seek, quantise, cues, eject and duplicate, with and
 * without a track. A case builds an engine, often with preferences already stored, sets the
 * analysis the next load will receive, loads a synthetic track and then drives the deck. Results
 * are compared on the deck, on its realtime side under the lock, and in the library where edits
 * are kept. Loads and other queued work finish when the jobs are run, so some checks depend on
 * that call coming first.
 */
#include "decks/Deck.h"

#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::analisisRecto;
using pruebas::Avisos;
using pruebas::MotorPrueba;
using pruebas::pistaSeno;

// Stores the preferences as JSON under their settings key before the engine is built, so it starts
// with them in force. The tracks passed here are the ones the library will hold.
MotorPrueba::Opciones conPrefs(const Preferencias& p, std::vector<Pista> pistas = {}) {
    MotorPrueba::Opciones o;
    o.ajustes.insert(QString::fromLatin1(Preferencias::clave), p.json());
    o.pistas = std::move(pistas);
    return o;
}

bool rtToca(Deck& d) {
    return d.rt().candado.con([&] { return d.rt().tocando; });
}

TEST(DeckTransporte, SinPistaNadaCambia) {
    MotorPrueba m;
    Deck& d = m->deck(0);
    Avisos avisos(d);
    d.reproducir();
    d.cueSet();
    d.cueJump(true);
    d.cueJump(false);
    d.hotCue(0);
    d.fijarHotCue(1);
    EXPECT_FALSE(d.tocando());
    EXPECT_EQ(d.cues(), Deck::Cues{});
    EXPECT_EQ(avisos.n, 0);
}

TEST(DeckTransporte, ReproducirPausarYBuscar) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 10);
    d.reproducir();
    EXPECT_TRUE(d.tocando());
    EXPECT_TRUE(rtToca(d));
    m.segundos(1);
    EXPECT_NEAR(d.posicion(), 1, 1e-3);
    EXPECT_GT(*std::max_element(m.l().begin(), m.l().end()), 0.1f);
    d.alternar();
    EXPECT_FALSE(d.tocando());
    EXPECT_FALSE(rtToca(d));

    // Not a number: the seek is ignored.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair is a target and the resulting position. The track lasts 10 s, so 100 is held at 10
    // and -3 at 0; NaN and both infinities leave the deck at 7, where each round first puts it.
    const std::pair<double, double> casos[] = {{4.5, 4.5}, {100, 10}, {-3, 0},
                                               {nan, 7},   {inf, 7},  {-inf, 7}};
    for (const auto& [destino, posicion] : casos) {
        SCOPED_TRACE(destino);
        d.buscar(7);
        d.buscar(destino);
        EXPECT_EQ(d.posicion(), posicion);
        EXPECT_EQ(d.posicionAhora(), posicion);
    }
}

TEST(DeckTransporte, BuscarFueraDelLoopLoTermina) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 10);
    DeckRT& rt = d.rt();
    const auto conLoop = [&] { rt.candado.con([&] { rt.ponerLoop(2 * rt.sr, 4 * rt.sr); }); };
    // Reads the realtime flag because the seek changes it at once, while the deck's own copy waits
    // for a tick.
    const auto activo = [&] { return rt.candado.con([&] { return rt.loopActivo; }); };
    conLoop();
    d.buscar(3);
    EXPECT_TRUE(activo());
    d.buscar(4);
    EXPECT_FALSE(activo()) << "the loop end lies outside";
    conLoop();
    d.buscar(1.5);
    EXPECT_FALSE(activo());
    m.paso();
    EXPECT_FALSE(d.loopActivo()) << "the tick refreshes the copies";
}

TEST(DeckTransporte, Cuantizar) {
    struct Caso {
        bool cuantizarPrefs;
        bool siempre;
        double t;
        double esperado;
    };
    // 120 BPM from 0.1 s: beats at 0.1, 0.6, 1.1 ...
    const Caso casos[] = {
        {false, false, 0.93, 0.93}, {true, false, 0.93, 1.1}, {true, false, 0.75, 0.6},
        {true, false, 0.85, 1.1},   {false, true, 0.3, 0.1},  {true, false, 0.0, 0.1},
        {true, false, -0.3, 0.0},
    };
    // The nearest beat wins: 0.93 is 0.17 from 1.1 and 0.33 from 0.6, so it goes up, while 0.75
    // goes down to 0.6 and the halfway 0.85 goes up. siempre snaps even with the preference off.
    // Before the first beat, 0.0 moves forward to 0.1; for -0.3 the nearest grid point would be
    // -0.4, ahead of the track's start, and the result is held at 0.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.t);
        Preferencias prefs;
        prefs.cuantizarLoops = c.cuantizarPrefs;
        MotorPrueba m(conPrefs(prefs));
        m.analisis = analisisRecto(120, 0.1, 10);
        Deck& d = m.cargar(0, pistaSeno("cuantizar", 10));
        EXPECT_NEAR(d.cuantizar(c.t, c.siempre), c.esperado, 1e-9);
    }
    MotorPrueba m;
    // A tempo of 0 leaves no beats to snap to, so even a forced quantise returns the time as
    // given.
    m.analisis = analisisRecto(0, 0, 10);
    EXPECT_EQ(m.cargar(0, pistaSeno("sin tempo", 10)).cuantizar(0.93, true), 0.93);
}

TEST(DeckTransporte, HotCuesSeGuardanEnLaBiblioteca) {
    const Pista p = pistaSeno("cues", 10);
    MotorPrueba m(conPrefs(Preferencias{}, {p}));
    m.analisis = analisisRecto(120, 0, 10);
    Deck& d = m.cargar(0, p);
    // Looks the track up again on each call, so a check sees what is stored now and not a copy
    // from before the edit.
    const auto guardados = [&] { return m->biblioteca().pista(p.id)->cues; };

    d.buscar(2.1);
    d.hotCue(3);
    ASSERT_TRUE(d.cues()[3]);
    EXPECT_EQ(*d.cues()[3], (PuntoCue{2.0, "", 3})) << "quantised, colour of its slot";
    EXPECT_EQ(guardados()->size(), 8u);
    EXPECT_EQ((*guardados())[3], d.cues()[3]);
    EXPECT_EQ(d.pista(), m->biblioteca().pista(p.id));

    d.renombrarCue(3, "Estribillo");
    d.colorCue(3, 7);
    d.buscar(5.1);
    // fijarHotCue overwrites a filled slot, here with 5.1 snapped to 5.0, whereas hotCue on a
    // filled slot jumps to it, as happens further down.
    d.fijarHotCue(3);
    EXPECT_EQ(*d.cues()[3], (PuntoCue{5.0, "Estribillo", 7})) << "set again: name and colour stay";
    EXPECT_EQ((*guardados())[3], d.cues()[3]);

    // Indexes outside 0 ... 7 and empty slots are ignored.
    const Deck::Cues antes = d.cues();
    for (const int i : {-1, 8, 100}) {
        d.hotCue(i);
        d.fijarHotCue(i);
        d.borrarHotCue(i);
        d.renombrarCue(i, "x");
        d.colorCue(i, 1);
    }
    d.renombrarCue(4, "x");
    d.colorCue(4, 1);
    EXPECT_EQ(d.cues(), antes);

    d.hotCue(3);
    EXPECT_EQ(d.posicion(), 5.0);
    EXPECT_FALSE(d.tocando()) << "a paused deck waits at the cue";
    d.cueSet();
    EXPECT_EQ(m->biblioteca().pista(p.id)->cue, 5.0);
    d.borrarHotCue(3);
    EXPECT_FALSE((*guardados())[3]);
    // Slot 3 has just been emptied, so this fills another one to give the full clear something to
    // remove.
    d.hotCue(0);
    d.borrarTodosLosCues();
    EXPECT_EQ(d.cues(), Deck::Cues{});
    EXPECT_EQ(guardados(), std::vector<std::optional<PuntoCue>>(8));

    // A track the library does not hold keeps its edits on the deck's copy.
    const Pista suelta = pistaSeno("suelta", 10);
    m.cargar(1, suelta).hotCue(2);
    EXPECT_TRUE(m->deck(1).pista()->cues);
    EXPECT_FALSE(m->biblioteca().pista(suelta.id));
}

TEST(DeckTransporte, HotCueArrancaSoloConReproducirAlCargar) {
    for (const bool reproducir : {false, true}) {
        Preferencias prefs;
        prefs.reproducirAlCargar = reproducir;
        MotorPrueba m(conPrefs(prefs));
        Pista p = pistaSeno("arranque", 10);
        p.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{3, "", 0}};
        m.analisis = analisisRecto(120, 0, 10);
        Deck& d = m.cargar(0, p);
        // With the preference on, the load may already have started the deck. Stopping it first
        // means that tocando below reflects the hot cue alone.
        d.pausar(false);
        d.hotCue(0);
        EXPECT_EQ(d.posicion(), 3);
        EXPECT_EQ(d.tocando(), reproducir);
    }
}

TEST(DeckTransporte, BotonCue) {
    MotorPrueba m;
    Pista p = pistaSeno("boton", 10);
    p.cue = 2;
    m.analisis = analisisRecto(120, 0, 10);
    Deck& d = m.cargar(0, p);

    // Stopped: plays from the cue while held, then back to the cue, stopped.
    d.cueJump(true);
    EXPECT_TRUE(d.tocando());
    m.segundos(0.5);
    EXPECT_NEAR(d.posicion(), 2.5, 1e-3);
    d.cueJump(false);
    EXPECT_FALSE(d.tocando());
    EXPECT_EQ(d.posicion(), 2);
    d.cueJump(false);
    EXPECT_FALSE(d.tocando()) << "a release without a press does nothing";

    // Playing: jumps to the cue and goes on playing.
    d.buscar(6);
    d.reproducir();
    d.cueJump(true);
    EXPECT_EQ(d.posicion(), 2);
    d.cueJump(false);
    EXPECT_TRUE(d.tocando());

    // With slip: the release returns to where the track would have been.
    d.buscar(6);
    m.segundos(1);
    // The seek to 6 and one second of play put the track at 7. While the cue plays from 2 to 2.5,
    // the slip position runs on to 7.5, and the step after the release adds 1/60 s.
    d.cueJump(true, true);
    m.segundos(0.5);
    EXPECT_NEAR(d.posicionAhora(), 2.5, 0.01);
    d.cueJump(false, true);
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 7.5 + 1.0 / 60, 0.02);
    EXPECT_TRUE(d.tocando());
}

TEST(DeckTransporte, PausaYSincronizacion) {
    for (const bool mantener : {true, false}) {
        Preferencias prefs;
        prefs.mantenerSyncEnPausa = mantener;
        prefs.tiempoFrenado = 1;
        MotorPrueba m(conPrefs(prefs));
        Deck& d = pruebas::cargarConTempo(m, 0, 120, 10);
        d.reproducir();
        d.ponerSync(true);
        // With true the pause goes through the brake ramp, one second long here, so the deck still
        // counts as playing until a tick finds the ramp finished. Whether sync survives is settled
        // at once, without waiting for the ramp.
        d.pausar(true);
        EXPECT_EQ(d.sync(), mantener);
        EXPECT_TRUE(d.tocando()) << "the brake ramp is running";
        m.segundos(1.2);
        EXPECT_FALSE(d.tocando()) << "the tick sees the ramp end";
    }
}

TEST(DeckTransporte, Expulsar) {
    MotorPrueba m;
    Pista p = pistaSeno("expulsar", 10);
    p.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{3, "", 0}};
    p.cue = 1;
    // The loudness of -20 produces a non-zero automatic gain, so its return to 0 after the eject
    // is a real change.
    m.analisis = pruebas::analisisRecto(120, 0, 10, -20);
    Deck& d = m.cargar(0, p);
    ASSERT_TRUE(d.mezcla().autoGainActivo());
    ASSERT_NE(d.mezcla().autoGainDB(), 0);
    d.ponerMensaje(QStringLiteral("Falta la tonalidad de algún plato"));
    d.reproducir();
    d.expulsar();
    m.ejecutarTrabajos();
    // What it says and its channel's caption describe the empty deck, not the track that left.
    EXPECT_FALSE(d.mensaje());
    EXPECT_FALSE(d.mezcla().autoGainActivo());
    EXPECT_EQ(d.mezcla().autoGainDB(), 0);
    EXPECT_FALSE(d.pista());
    EXPECT_FALSE(d.analisis());
    EXPECT_FALSE(d.rejilla());
    EXPECT_EQ(d.duracion(), 0);
    EXPECT_EQ(d.posicion(), 0);
    EXPECT_FALSE(d.tocando());
    EXPECT_EQ(d.bpm(), 0);
    EXPECT_TRUE(d.rt().candado.con([&] { return d.rt().fuente == nullptr; }));
    EXPECT_EQ(d.cue(), 1) << "the cue arrays stay until the next load";
    EXPECT_TRUE(d.cues()[0]);
}

TEST(DeckTransporte, Duplicar) {
    MotorPrueba m;
    Deck& a = pruebas::cargarConTempo(m, 0, 120, 30);
    a.ponerPitch(0.05);
    a.buscar(4);
    a.reproducir();
    m.segundos(1);
    const double p0 = a.posicion();
    Deck& b = m->deck(1);
    b.duplicar(a);
    EXPECT_TRUE(b.cargando());
    m.segundos(1); // the source moves while the copy loads
    const double p1 = a.posicion();
    // The load waits in the queue until this call, which is why cargando was true above and why a
    // whole second of the source's playback falls inside the load.
    m.ejecutarTrabajos();
    EXPECT_EQ(b.pista()->id, a.pista()->id);
    EXPECT_EQ(b.pitch(), 0.05);
    // p0 is the source's position at the request and p1 its position when the load ends. At 5 %
    // pitch they are about 5.05 and 6.1, so the copy is expected at about 7.15, ahead of the
    // source by the distance it covered meanwhile.
    EXPECT_NEAR(b.posicion(), p1 + (p1 - p0), 1e-9);
    EXPECT_TRUE(b.tocando());

    // From a stopped deck the copy stays stopped; from an empty one nothing happens.
    a.pausar(false);
    m->deck(2).duplicar(a);
    m.ejecutarTrabajos();
    EXPECT_FALSE(m->deck(2).tocando());
    EXPECT_TRUE(m->deck(2).pista());
    m->deck(3).duplicar(m->deck(3));
    EXPECT_FALSE(m->deck(3).cargando());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
