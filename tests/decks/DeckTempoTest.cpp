#include "decks/Deck.h"

#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::analisisRecto;
using pruebas::MotorPrueba;
using pruebas::pistaSeno;

constexpr double exacto = 1e-9;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

MotorPrueba::Opciones conPrefs(const Preferencias& p, std::vector<Pista> pistas = {}) {
    MotorPrueba::Opciones o;
    o.ajustes.insert(QString::fromLatin1(Preferencias::clave), p.json());
    o.pistas = std::move(pistas);
    return o;
}

// A deck loaded with a straight grid from beat 0.
Deck& conTempo(MotorPrueba& m, int deck, double bpm, double segundos = 20, double primerBeat = 0) {
    m.analisis = analisisRecto(bpm, primerBeat, segundos);
    return m.cargar(deck, pistaSeno("tempo" + std::to_string(deck), segundos));
}

// The position at the output frame, in seconds.
double enSalida(Deck& d) {
    return d.rt().candado.con([&] { return d.rt().posEnSalida(); }) / 44100;
}

double fase(Deck& d) {
    const double b = d.beatEn(enSalida(d));
    return b - std::floor(b);
}

double rtBpm(Deck& d) {
    return d.rt().candado.con([&] { return d.rt().bpm.valor(); });
}

TEST(DeckTempo, SincronizarElTempo) {
    struct Caso {
        const char* nombre;
        double propio, otro, pitchOtro, rangoAntes;
        double pitch, rango;
    };
    const Caso casos[] = {
        {"el doble del otro", 128, 64, 0, 0.08, 0, 0.08},
        {"más lento: el rango se abre", 128, 90, 0, 0.08, 90.0 / 128 - 1, 0.50},
        {"un rango ancho no se estrecha", 100, 110, 0, 0.25, 0.1, 0.25},
        {"dentro del rango", 100, 104, 0, 0.08, 0.04, 0.08},
        {"al siguiente rango", 100, 109, 0, 0.08, 0.09, 0.10},
        {"cuenta el pitch del otro", 120, 100, 0.2, 0.08, 0, 0.08},
        {"la mitad del otro", 70, 150, 0, 0.08, 75.0 / 70 - 1, 0.08},
    };
    MotorPrueba m;
    pruebas::sinKits(m);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Deck& d = conTempo(m, 0, c.propio);
        Deck& o = conTempo(m, 1, c.otro);
        o.ponerPitch(c.pitchOtro);
        d.ponerRango(c.rangoAntes);
        d.sincronizarTempo(o);
        EXPECT_NEAR(d.pitch(), c.pitch, exacto);
        EXPECT_EQ(d.rango(), c.rango);
        EXPECT_TRUE(d.sync());
        EXPECT_NEAR(d.rt().candado.con([&] { return d.rt().tempo.valor(); }), 1 + c.pitch, exacto);
    }

    Deck& d = conTempo(m, 0, 120);
    Deck& sin = conTempo(m, 1, 0);
    d.sincronizarTempo(sin);
    sin.sincronizarTempo(d);
    for (Deck* x : {&d, &sin}) {
        EXPECT_EQ(x->mensaje(), QString("Falta el BPM de algún plato"));
        EXPECT_FALSE(x->sync());
        EXPECT_EQ(x->pitch(), 0);
    }
}

TEST(DeckTempo, LosPlatosSincronizadosSiguenAlMaster) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& a = conTempo(m, 0, 120);
    Deck& b = conTempo(m, 1, 126);
    Deck& c = conTempo(m, 2, 100);
    a.reproducir();
    m.paso();
    ASSERT_EQ(m->master(), &a);
    b.sincronizarTempo(a);
    c.sincronizarTempo(a);

    // A change of the master's pitch reaches the followers at once.
    a.ponerPitch(0.02);
    EXPECT_NEAR(b.pitch(), 120 * 1.02 / 126 - 1, exacto);
    EXPECT_NEAR(c.pitch(), 120 * 1.02 / 100 - 1, exacto);
    EXPECT_TRUE(a.esMaster());

    // Below 0.00001 of pitch a follower stays where it is.
    const double antes = b.pitch();
    a.ponerPitch(0.020005);
    EXPECT_EQ(b.pitch(), antes);
    // A new tempo of the master's track reaches them at the next tick.
    a.fijarBPM(125);
    m.paso();
    EXPECT_NEAR(b.pitch(), 125 * 1.020005 / 126 - 1, exacto);

    // Moving a follower's own pitch ends its sync; the master keeps its own.
    a.ponerSync(true);
    a.ponerPitch(0.03);
    EXPECT_TRUE(a.sync());
    c.ponerPitch(0.1);
    EXPECT_FALSE(c.sync());
    m.paso();
    EXPECT_EQ(c.pitch(), 0.1);
    EXPECT_TRUE(b.sync());

    // A deck never follows itself.
    a.seguirMaster(a);
    EXPECT_EQ(a.pitch(), 0.03);
}

TEST(DeckTempo, BotonSync) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& b = conTempo(m, 1, 126);
    b.toqueSync();
    EXPECT_EQ(b.mensaje(), QString("No hay otro plato sonando para sincronizar"));
    EXPECT_FALSE(b.sync());

    Deck& a = conTempo(m, 0, 120);
    a.buscar(5.1); // phase 0.2
    a.reproducir();
    m.paso(); // a plays on 1/30 beat
    m.reloj->avanzar(1);
    b.buscar(7.4); // phase 0.8 at 126 BPM
    b.toqueSync();
    EXPECT_TRUE(b.sync());
    EXPECT_NEAR(b.pitch(), 120.0 / 126 - 1, exacto);
    EXPECT_NEAR(b.posicionAhora(), 7.4, exacto) << "one press does not move the beat";

    m.reloj->avanzar(1);
    b.toqueSync();
    EXPECT_FALSE(b.sync()) << "a press on a synced deck ends sync";
    EXPECT_NEAR(b.pitch(), 120.0 / 126 - 1, exacto) << "and keeps its pitch";

    // A second press within 0.45 s also aligns the beat.
    m.reloj->avanzar(0.44);
    b.toqueSync();
    EXPECT_TRUE(b.sync());
    EXPECT_NEAR(fase(b), fase(a), 1e-6);
    EXPECT_NEAR(fase(a), 0.2 + 1.0 / 30, 1e-6);

    // A press that found no deck to follow also opens the window of a double press.
    MotorPrueba solo;
    pruebas::sinKits(solo);
    Deck& unico = conTempo(solo, 0, 120);
    unico.buscar(3.3);
    unico.toqueSync();
    Deck& otro = conTempo(solo, 1, 100);
    otro.buscar(1.1);
    solo.reloj->avanzar(0.3);
    unico.toqueSync();
    EXPECT_TRUE(unico.sync());
    EXPECT_NEAR(fase(unico), fase(otro), 1e-6);
    EXPECT_NEAR(fase(otro), 5.0 / 6, 1e-6);
}

TEST(DeckTempo, AlinearBeats) {
    struct Caso {
        const char* nombre;
        double bpmPropio, bpmOtro;
        double beatPropio, beatOtro;
        double beatEsperado; // this deck's beat afterwards
    };
    const Caso casos[] = {
        {"por el camino corto", 120, 120, 20.95, 10.10, 21.10},
        {"hacia atrás", 120, 120, 20.10, 10.95, 19.95},
        {"dentro de la tolerancia", 120, 120, 20.501, 10.500, 20.501},
        {"justo fuera de ella", 120, 120, 20.503, 10.500, 20.500},
        // 70 against 140: this deck's beat spans two of the other's; the nearer half.
        {"la mitad del tempo", 70, 140, 8.6, 12.4, 8.7},
        {"la mitad, la otra mitad", 70, 140, 8.1, 12.4, 8.2},
        // 140 against 70: two of this deck's beats in one of the other's.
        {"el doble del tempo", 140, 70, 12.2, 6.3, 12.6},
    };
    MotorPrueba m;
    pruebas::sinKits(m);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Deck& d = conTempo(m, 0, c.bpmPropio);
        Deck& o = conTempo(m, 1, c.bpmOtro);
        d.buscar(d.tiempoDe(c.beatPropio));
        o.buscar(o.tiempoDe(c.beatOtro));
        d.alinearBeats(o);
        EXPECT_NEAR(d.beatEn(d.posicionAhora()), c.beatEsperado, 1e-6);
        EXPECT_NEAR(o.beatEn(o.posicionAhora()), c.beatOtro, 1e-6) << "the other stays";
    }

    // With itself nothing moves (and nothing waits on its own lock); nor without a tempo.
    Deck& d = conTempo(m, 0, 120);
    Deck& sin = conTempo(m, 1, 0);
    d.buscar(3.3);
    d.alinearBeats(d);
    d.alinearBeats(sin);
    sin.alinearBeats(d);
    d.alinearBeats(m->deck(2));
    EXPECT_NEAR(d.posicionAhora(), 3.3, exacto);
}

// The mixer renders the decks one after another, each under its own lock: an alignment can
// come between two of them, with one deck a block further on. Measured after both rendered
// the block, the two are on the same beat phase (or the expected one), whichever went first.
TEST(DeckTempo, AlinearEntreLosBloquesDeDosPlatos) {
    struct Caso {
        bool aDelante;  // A has rendered the block, B not yet (or the other way round)
        double desfase; // B's beat before, past A's
    };
    constexpr int bloque = 512;
    for (const Caso c : {Caso{true, 0}, Caso{false, 0}, Caso{true, 0.3}, Caso{false, 0.3}}) {
        SCOPED_TRACE(std::string(c.aDelante ? "A" : "B") + " delante, desfase " +
                     std::to_string(c.desfase));
        MotorPrueba m;
        pruebas::sinKits(m);
        Deck& a = conTempo(m, 0, 120);
        Deck& b = conTempo(m, 1, 120);
        a.ponerKeyLock(false);
        b.ponerKeyLock(false);
        a.buscar(a.tiempoDe(10.25));
        b.buscar(b.tiempoDe(20.25 + c.desfase));
        a.reproducir();
        b.reproducir();
        m.renderizar(bloque);
        Deck& primero = c.aDelante ? a : b;
        Deck& segundo = c.aDelante ? b : a;
        primero.rt().candado.con([&] { primero.rt().procesar(bloque); });
        b.alinearBeats(a);
        segundo.rt().candado.con([&] { segundo.rt().procesar(bloque); });
        double e = fase(b) - fase(a);
        e -= std::round(e);
        EXPECT_NEAR(e, 0, 0.002) << "un bloque son " << bloque / 22050.0 << " beats";
    }
}

// Aligning A to B and B to A take the two players' locks in one order, so that two such calls
// can never each hold the lock the other waits for. The test holds the lock that comes second
// and watches the call take the first one and wait.
TEST(DeckTempo, AlinearTomaLosCandadosEnUnSoloOrden) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& a = conTempo(m, 0, 120);
    Deck& b = conTempo(m, 1, 120);
    Candado& primero = a.rt().candado;
    Candado& segundo = b.rt().candado;
    for (auto [d, o] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        SCOPED_TRACE(d->id);
        segundo.lock();
        std::thread alinear([d, o] { d->alinearBeats(*o); });
        // The first lock turns busy once the call holds it; a call that took the second one
        // first never does. Only a failure waits out the limit.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool tomado = false;
        while (!tomado && std::chrono::steady_clock::now() < limite) {
            tomado = !primero.try_lock();
            if (!tomado) {
                primero.unlock();
                std::this_thread::yield();
            }
        }
        segundo.unlock();
        alinear.join();
        EXPECT_TRUE(tomado) << "the second lock was taken before the first";
    }
}

TEST(DeckTempo, CasarTonalidad) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Analisis la = analisisRecto(120, 0, 20);
    la.tonica = 9; // A minor
    la.menor = true;
    la.confianzaTono = 0.5;
    m.analisis = la;
    Deck& master = m.cargar(0, pistaSeno("la", 20));
    master.ponerTransponer(2); // heard as B minor
    Analisis doM = la;
    doM.tonica = 0; // C major
    doM.menor = false;
    m.analisis = doM;
    Deck& d = m.cargar(1, pistaSeno("do", 20));
    d.ponerTransponer(-3);
    d.ponerKeyLock(false);
    d.matchKey();
    EXPECT_EQ(d.transponer(), 2) << "from C major to D major, the relative of B minor";
    EXPECT_TRUE(d.keyLock());
    EXPECT_EQ(d.rt().candado.con([&] { return d.rt().transponer.valor(); }), 2);
    EXPECT_EQ(d.rt().candado.con([&] { return d.rt().keyLock; }), true);
    EXPECT_EQ(d.mensaje(), std::nullopt);

    Analisis dudosa = doM;
    dudosa.confianzaTono = 0.09;
    m.analisis = dudosa;
    Deck& sin = m.cargar(2, pistaSeno("dudosa", 20));
    sin.matchKey();
    EXPECT_EQ(sin.mensaje(), QString("Falta la tonalidad de algún plato"));
    EXPECT_EQ(sin.transponer(), 0);
}

TEST(DeckTempo, Tap) {
    const Pista p = pistaSeno("tap", 30);
    MotorPrueba m(conPrefs(Preferencias{}, {p}));
    pruebas::sinKits(m);
    m.analisis = analisisRecto(100, 0, 30);
    Deck& d = m.cargar(0, p);
    d.buscar(10.3);
    const auto guardada = [&] { return *m->biblioteca().pista(p.id); };

    const char* pide[] = {"Toca 3 veces más al ritmo", "Toca 2 veces más al ritmo",
                          "Toca 1 veces más al ritmo"};
    for (const char* texto : pide) {
        d.tap();
        EXPECT_EQ(d.mensaje(), QString(texto));
        m.reloj->avanzar(0.5);
    }
    d.tap();
    EXPECT_EQ(d.mensaje(), std::nullopt);
    EXPECT_EQ(d.bpm(), 120);
    EXPECT_EQ(guardada().bpmManual, 120);
    EXPECT_NEAR(*guardada().primerBeatManual, 0.3, exacto) << "a beat at the heard position";
    EXPECT_NEAR(d.primerBeat(), 0.3, exacto);
    EXPECT_EQ(rtBpm(d), 120);

    // The series keeps the last eight taps.
    m.reloj->avanzar(3);
    const double pasos[] = {1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    d.tap();
    EXPECT_EQ(d.mensaje(), QString("Toca 3 veces más al ritmo")) << "a pause starts a series";
    for (const double s : pasos) {
        m.reloj->avanzar(s);
        d.tap();
    }
    EXPECT_EQ(d.bpm(), 105) << "eight taps over 4 s";
    m.reloj->avanzar(0.5);
    d.tap();
    EXPECT_EQ(d.bpm(), 120) << "the first tap has gone";

    // The tapped tempo is taken back to the track's speed.
    m.reloj->avanzar(3);
    d.ponerPitch(0.25);
    for (int i = 0; i < 4; ++i) {
        d.tap();
        m.reloj->avanzar(1);
    }
    EXPECT_EQ(d.bpm(), 48);
}

// Taps at one instant would give a tempo without a beat period and a first beat that is
// not a number, which the library file cannot hold.
TEST(DeckTempo, TapsSinIntervaloNoTocanLaRejilla) {
    const Pista p = pistaSeno("tap", 30);
    MotorPrueba m(conPrefs(Preferencias{}, {p}));
    pruebas::sinKits(m);
    m.analisis = analisisRecto(100, 0, 30);
    Deck& d = m.cargar(0, p);
    d.buscar(10.3);
    for (int i = 0; i < 6; ++i)
        d.tap();
    EXPECT_EQ(d.mensaje(), QString("Toca 3 veces más al ritmo"));
    d.fijarRejilla(nan);
    d.moverRejilla(nan);
    d.fijarRejilla(std::numeric_limits<double>::infinity());
    d.fijarBPM(nan);
    const Pista g = *m->biblioteca().pista(p.id);
    EXPECT_FALSE(g.bpmManual);
    EXPECT_FALSE(g.primerBeatManual);
    EXPECT_EQ(d.bpm(), 100);

    // A deck running backwards at pitch −1 gives no tempo either.
    d.ponerPitch(-1);
    for (int i = 0; i < 4; ++i) {
        m.reloj->avanzar(0.5);
        d.tap();
    }
    EXPECT_FALSE(m->biblioteca().pista(p.id)->primerBeatManual);
    EXPECT_EQ(d.primerBeat(), 0);
}

TEST(DeckTempo, TempoManualYOctava) {
    const Pista p = pistaSeno("octava", 40);
    MotorPrueba m(conPrefs(Preferencias{}, {p}));
    pruebas::sinKits(m);
    m.analisis = analisisRecto(128, 0, 40);
    Deck& d = m.cargar(0, p);
    const auto guardada = [&] { return *m->biblioteca().pista(p.id); };

    // The octave goes down to −2 at most, and the grid follows it.
    const std::pair<int, double> abajo[] = {{-1, 64}, {-2, 32}, {-2, 32}};
    for (const auto& [octava, bpm] : abajo) {
        d.mitadBPM();
        EXPECT_EQ(guardada().octava, octava);
        EXPECT_EQ(d.bpm(), bpm);
        EXPECT_EQ(rtBpm(d), bpm);
        ASSERT_TRUE(d.rejilla());
        EXPECT_NEAR(d.tiempoDe(1), 60 / bpm, 1e-9);
    }
    d.dobleBPM();
    EXPECT_EQ(d.bpm(), 64);

    // A running loop keeps its start and its number of beats at the new counting.
    d.ponerLoop(4, 2);
    d.dobleBPM();
    EXPECT_NEAR(d.loopIni(), 4, exacto);
    EXPECT_NEAR(d.loopFin(), 4 + 2 * 60.0 / 128, exacto);
    d.loopOff();

    // A manual tempo lies strictly within 20 … 300 and drops the analysed grid.
    const std::pair<double, double> manual[] = {
        {20, 128}, {20.1, 20.1}, {300, 20.1}, {299.9, 299.9}};
    for (const auto& [x, bpm] : manual) {
        d.fijarBPM(x);
        EXPECT_EQ(d.bpm(), bpm) << x;
    }
    EXPECT_FALSE(d.rejilla());
    EXPECT_EQ(rtBpm(d), 299.9);
    d.fijarBPM(30);
    d.mitadBPM();
    EXPECT_EQ(d.bpm(), 30) << "15 is outside the limits";
    d.dobleBPM();
    EXPECT_EQ(guardada().bpmManual, 60);

    d.restaurarRejilla();
    EXPECT_FALSE(guardada().bpmManual);
    EXPECT_FALSE(guardada().primerBeatManual);
    EXPECT_FALSE(guardada().octava);
    EXPECT_EQ(d.bpm(), 128);
    EXPECT_TRUE(d.rejilla());
    EXPECT_EQ(rtBpm(d), 128);
}

TEST(DeckTempo, InicioDeLaRejilla) {
    const Pista p = pistaSeno("rejilla", 20);
    MotorPrueba m(conPrefs(Preferencias{}, {p}));
    pruebas::sinKits(m);
    m.analisis = analisisRecto(120, 0.1, 20);
    Deck& d = m.cargar(0, p);
    const auto primero = [&] { return *m->biblioteca().pista(p.id)->primerBeatManual; };
    d.moverRejilla(10);
    d.moverRejilla(10);
    EXPECT_NEAR(primero(), 0.12, exacto);
    EXPECT_FALSE(d.rejilla()) << "a manual first beat puts the deck on the straight grid";
    d.moverRejilla(-200);
    EXPECT_NEAR(primero(), 0.42, exacto) << "taken into the first beat period";
    EXPECT_NEAR(d.rt().candado.con([&] { return d.rt().primerBeat.valor(); }), 0.42, exacto);
    d.buscar(7.33);
    d.fijarInicioRejilla();
    EXPECT_NEAR(d.primerBeat(), 0.33, exacto);
    EXPECT_NEAR(d.beatEn(7.33), 14, exacto);
}

TEST(DeckTempo, BendYVueltaACero) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Deck& d = conTempo(m, 0, 120);
    const auto bendRT = [&] { return d.rt().candado.con([&] { return d.rt().bend.valor(); }); };
    d.ponerPitch(0.05);
    d.pitchBend(1, true);
    EXPECT_EQ(d.bend(), 0.04);
    EXPECT_EQ(bendRT(), 0.04);
    EXPECT_NEAR(d.bpmActual(), 126, exacto) << "a bend is not part of the tempo";
    d.pitchBend(-1, true);
    EXPECT_EQ(bendRT(), -0.04);
    d.pitchBend(-1, false);
    EXPECT_EQ(bendRT(), 0);
    d.ponerSync(true);
    d.resetTempo();
    EXPECT_EQ(d.pitch(), 0);
    EXPECT_FALSE(d.sync());
}

TEST(DeckTempo, SincronizarAlCargar) {
    Preferencias prefs;
    prefs.autoSyncAlCargar = true;
    MotorPrueba m(conPrefs(prefs));
    pruebas::sinKits(m);
    Deck& a = conTempo(m, 0, 120);
    EXPECT_FALSE(a.sync()) << "no master yet";
    a.reproducir();
    m.paso();
    Deck& b = conTempo(m, 1, 126);
    EXPECT_TRUE(b.sync());
    EXPECT_NEAR(b.pitch(), 120.0 / 126 - 1, exacto);

    a.pausar(false);
    conTempo(m, 0, 100);
    EXPECT_FALSE(a.sync()) << "the master itself";
    EXPECT_EQ(a.pitch(), 0);
}

// With exact fixed grids, two decks matched by a double SYNC press keep their beats together
// over ten minutes: the sync law does not drift.
TEST(DeckTempo, LaSincronizacionSeMantiene) {
    MotorPrueba m;
    pruebas::sinKits(m);
    const double largo = 610;
    const Pista p = pruebas::pistaDe(
        pruebas::archivoSilencio("larga", static_cast<int64_t>(largo * 44100)), largo);
    m.analisis = analisisRecto(120, 0.013, largo);
    Deck& a = m.cargar(0, p);
    m.analisis = analisisRecto(126, 0.2, largo);
    Deck& b = m.cargar(1, p);
    // Key lock changes the sound, not where the decks are.
    a.ponerKeyLock(false);
    b.ponerKeyLock(false);
    a.buscar(3.1);
    b.buscar(7.77);
    a.reproducir();
    m.paso();
    b.reproducir();
    m.paso();
    ASSERT_EQ(m->master(), &a);
    b.toqueSync();
    b.toqueSync();
    ASSERT_TRUE(b.sync());

    // Render in blocks of 0.1 s; after each, the beats at the output frame of both decks.
    constexpr int bloque = 4410;
    double peor = 0;
    for (int i = 0; i < 6000; ++i) {
        m.renderizar(bloque);
        m.reloj->avanzar(0.1);
        m->tick();
        const double ta = a.rt().candado.con([&] { return a.rt().posEnSalida(); }) / 44100;
        const double tb = b.rt().candado.con([&] { return b.rt().posEnSalida(); }) / 44100;
        double e = a.beatEn(ta) - b.beatEn(tb);
        e -= std::round(e);
        peor = std::max(peor, std::fabs(e));
    }
    EXPECT_TRUE(a.tocando());
    EXPECT_TRUE(b.tocando());
    EXPECT_NEAR(a.posicionAhora(), 3.1 + 2.0 / 60 + 600, 1e-6);
    // 0.002 beat plus 0.5 ms, at 0.5 s a beat as both are heard.
    EXPECT_LE(peor, 0.002 + 0.0005 / 0.5);
    RecordProperty("peorDesfaseBeats", std::to_string(peor));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
