#include "automix/Automix.h"

#include "soporteAutomix.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::conPrefs;
using pruebas::correr;
using pruebas::MotorPrueba;
using pruebas::pistaMuda;

constexpr double exacto = 1e-9;

// Titles as plain text, which the test's messages print.
std::vector<std::string> titulos(const std::vector<Pista>& v) {
    std::vector<std::string> r;
    for (const Pista& p : v)
        r.push_back(p.titulo.toStdString());
    return r;
}

std::string tituloDe(const std::optional<Pista>& p) {
    return p ? p->titulo.toStdString() : "-";
}

// Transitions of half a second, whatever the tempo.
void mezclasCortas(MotorPrueba& m) {
    conPrefs(m, [](Preferencias& p) {
        p.automixDuracionAuto = false;
        p.automixSegundos = 0.5;
    });
}

// The engine with decks 0 and 1 ready for Automix: no key lock, no sampler kits.
struct Automezcla : ::testing::Test {
    Automezcla() {
        pruebas::sinKits(m);
        pruebas::sinKeyLock(m);
    }

    Automix& am() { return automixDe(m.motor()); }
    Deck& deck(int i) { return m->deck(i); }

    MotorPrueba m;
};

// Three queued tracks of different tempos, each with its own end point early in a file of
// a minute: Automix loads the first, preloads each next track on the idle deck and mixes at
// the mix point (EQ style with the Morph glide), removing each track from the queue once it
// has played. The deck a transition left standing far from its file's end is not mixed into
// again: the third track comes from the queue.
TEST_F(Automezcla, TocaUnaColaDeTresPistasSola) {
    conPrefs(m, [](Preferencias& p) {
        p.automixTiempos = 4;
        p.automixQuitarAlSonar = true;
    });
    Pista a = pistaMuda(m, "cola-a", 60, 120);
    Pista b = pistaMuda(m, "cola-b", 60, 124);
    Pista c = pistaMuda(m, "cola-c", 60, 118);
    for (Pista* p : {&a, &b, &c})
        p->finAutomix = 8;
    m->biblioteca().ponerPistas({a, b, c});
    m->biblioteca().ponerCola({a.id, b.id, c.id});

    std::vector<std::pair<int, std::string>> arranques;
    std::set<TransicionAutomix> estilos;
    std::vector<std::string> siguientes;
    bool tocaba[2] = {false, false};
    double mayorPitch = 0;
    am().ponerActivo(true);
    for (int i = 0; i < 60 * 40; ++i) {
        correr(m, 1);
        for (int d = 0; d < 2; ++d) {
            if (deck(d).tocando() && !tocaba[d])
                arranques.emplace_back(d, tituloDe(deck(d).pista()));
            tocaba[d] = deck(d).tocando();
            mayorPitch = std::max(mayorPitch, std::fabs(deck(d).pitch()));
        }
        if (am().estiloActual()) estilos.insert(*am().estiloActual());
        const std::string sig = tituloDe(am().siguiente());
        if (am().siguiente() && (siguientes.empty() || siguientes.back() != sig))
            siguientes.push_back(sig);
        if (arranques.size() == 3 && !am().transicionando()) break;
    }

    const std::vector<std::pair<int, std::string>> esperados{
        {0, "cola-a"}, {1, "cola-b"}, {0, "cola-c"}};
    EXPECT_EQ(arranques, esperados);
    EXPECT_EQ(siguientes, (std::vector<std::string>{"cola-b", "cola-c"}));
    EXPECT_EQ(estilos, std::set<TransicionAutomix>{TransicionAutomix::eq});
    EXPECT_GT(mayorPitch, 0.01) << "the tempos glided";
    EXPECT_TRUE(deck(0).tocando());
    EXPECT_FALSE(deck(1).tocando());
    EXPECT_EQ(m->crossfader(), -1);
    EXPECT_EQ(deck(0).pitch(), 0);
    EXPECT_EQ(deck(1).pitch(), 0);
    EXPECT_EQ(m->biblioteca().cola(), std::vector<QUuid>{c.id});
    // Once C is on, it is the only candidate: it is preloaded again and counted as next.
    correr(m, 10);
    EXPECT_EQ(tituloDe(deck(1).pista()), "cola-c");
    EXPECT_EQ(tituloDe(am().siguiente()), "cola-c");
}

TEST_F(Automezcla, FuenteYSiguientePista) {
    Pista a = pistaMuda(m, "sig-a", 30, 120);
    Pista b = pistaMuda(m, "sig-b", 30, 120);
    Pista corta = pistaMuda(m, "sig-corta", 20, 120);
    Pista c = pistaMuda(m, "sig-c", 30, 120);
    Pista fuera = pistaMuda(m, "sig-fuera", 30, 120);
    Biblioteca& bib = m->biblioteca();
    bib.ponerPistas({a, b, corta, c});

    // Queue order, duplicates kept, ids the library lacks left out.
    bib.ponerCola({a.id, fuera.id, b.id, a.id});
    EXPECT_EQ(titulos(am().fuente()), (std::vector<std::string>{"sig-a", "sig-b", "sig-a"}));
    struct Caso {
        const char* nombre;
        std::vector<QUuid> cola;
        std::optional<Pista> actual;
        const char* siguiente;
    };
    const Caso casos[] = {
        {"tras A, B", {a.id, b.id, a.id}, a, "sig-b"},
        {"tras B, A", {a.id, b.id, a.id}, b, "sig-a"},
        {"sin actual, la primera", {b.id, a.id}, std::nullopt, "sig-b"},
        {"actual fuera de la lista: la primera", {b.id, a.id}, c, "sig-b"},
        {"de la última a la primera", {a.id, b.id, c.id}, c, "sig-a"},
        {"20 s no bastan", {a.id, corta.id, c.id}, a, "sig-c"},
        {"solo ella misma", {a.id}, a, "sig-a"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        bib.ponerCola(k.cola);
        EXPECT_EQ(tituloDe(am().proxima(k.actual)), k.siguiente);
    }
    bib.ponerCola({corta.id});
    EXPECT_FALSE(am().proxima(std::nullopt));

    // Without a queue: the library's current list, and all tracks when that is empty.
    bib.ponerCola({});
    bib.ponerBusqueda("sig-b");
    EXPECT_EQ(titulos(am().fuente()), std::vector<std::string>{"sig-b"});
    bib.ponerBusqueda("nada de esto");
    EXPECT_EQ(titulos(am().fuente()),
              (std::vector<std::string>{"sig-a", "sig-b", "sig-corta", "sig-c"}));
    bib.ponerBusqueda("");

    // Shuffle: a uniform choice among the others, or the current one when it is alone.
    conPrefs(m, [](Preferencias& p) { p.automixShuffle = true; });
    std::vector<size_t> pedidos;
    size_t respuesta = 0;
    am().ponerAzar([&](size_t n) {
        pedidos.push_back(n);
        return respuesta;
    });
    bib.ponerCola({a.id, b.id, corta.id, c.id});
    respuesta = 1;
    EXPECT_EQ(tituloDe(am().proxima(b)), "sig-c");
    respuesta = 0;
    EXPECT_EQ(tituloDe(am().proxima(std::nullopt)), "sig-a");
    bib.ponerCola({a.id});
    EXPECT_EQ(tituloDe(am().proxima(a)), "sig-a");
    EXPECT_EQ(pedidos, (std::vector<size_t>{2, 3}));
}

// Start and end points and the transition's length and mix point, from the analysis, the
// track's own points or the preferences.
TEST_F(Automezcla, PuntosDeLaMezcla) {
    Pista p = pistaMuda(m, "puntos", 400, 120);
    Analisis an = pruebas::analisisRecto(120, 0, 400);
    an.inicioAudible = 10;
    an.finAudible = 300;
    m.analisis = an;
    m.analisisDe.clear();
    Deck& d = deck(0);

    struct Caso {
        const char* nombre;
        std::function<void(Preferencias&)> prefs;
        std::optional<double> inicioPropio, finPropio;
        double inicio, fin;
    };
    const Caso casos[] = {
        {"audibles", [](Preferencias&) {}, {}, {}, 10, 300},
        {"propios", [](Preferencias&) {}, 12.3, 350, 12.3, 350},
        {"propios desactivados", [](Preferencias& x) { x.automixUsarPuntos = false; }, 12.3, 350,
         10, 300},
        {"por segundos",
         [](Preferencias& x) {
             x.automixInicioAuto = false;
             x.automixInicioSeg = 7;
             x.automixFinAuto = false;
             x.automixFinSeg = 15;
         },
         {},
         {},
         7,
         385},
        {"tres minutos como máximo",
         [](Preferencias& x) { x.automixMaxMinutos = 3; },
         {},
         {},
         10,
         190},
        {"el final propio no tiene límite",
         [](Preferencias& x) { x.automixMaxMinutos = 3; },
         {},
         400,
         10,
         400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Preferencias x;
        k.prefs(x);
        m->ponerPrefs(x);
        Pista propia = p;
        propia.inicioAutomix = k.inicioPropio;
        propia.finAutomix = k.finPropio;
        // The deck takes the library's copy of the track it loads.
        m->biblioteca().ponerPistas({propia});
        m.cargar(0, propia);
        EXPECT_DOUBLE_EQ(am().inicio(d), k.inicio);
        EXPECT_DOUBLE_EQ(am().fin(d), k.fin);
    }
    m->ponerPrefs(Preferencias{});
    m->biblioteca().ponerPistas({});
    m.cargar(0, p);

    // Length: 16 beats at the heard tempo, at most a minute; seconds without a tempo.
    d.ponerPitch(128.0 / 120 - 1);
    EXPECT_NEAR(am().duracionTransicion(&d), 7.5, exacto);
    d.ponerPitch(-0.9);
    EXPECT_EQ(am().duracionTransicion(&d), 60);
    EXPECT_EQ(am().duracionTransicion(nullptr), 10);
    d.ponerPitch(0);
    // Mix point: the bar start at or before 16 beats before the end point (300 s = beat 600).
    EXPECT_NEAR(am().inicioMezcla(d), 292, exacto);
    an.finAudible = 301.3; // beat 602.6 → 586.6 → bar 584
    m.analisis = an;
    m.cargar(0, p);
    EXPECT_NEAR(am().inicioMezcla(d), 292, exacto);
    conPrefs(m, [](Preferencias& x) { x.automixDuracionAuto = false; });
    d.ponerPitch(0.1);
    EXPECT_NEAR(am().inicioMezcla(d), 301.3 - 11, exacto);

    // A deck still loading has no analysis: its whole length, from 0.
    m->ponerPrefs(Preferencias{});
    d.cargar(p);
    EXPECT_EQ(am().inicio(d), 0);
    EXPECT_EQ(am().fin(d), 400);
    m.ejecutarTrabajos();
}

// Switching on with a track on deck 0 starts it at its start point, snapped back to its
// bar; a start within 0.05 s of the beginning is the beginning.
TEST_F(Automezcla, EncenderArrancaElDeck0EnSuInicio) {
    struct Caso {
        double inicio, posicion;
    };
    for (const Caso k : {Caso{12.3, 12.0}, Caso{0.04, 0}, Caso{1.9, 0}}) {
        SCOPED_TRACE(k.inicio);
        Pista p = pistaMuda(m, "inicio", 60, 120);
        p.inicioAutomix = k.inicio;
        m->biblioteca().ponerPistas({p});
        m.cargar(0, p);
        m->ponerCrossfader(0.5);
        am().ponerActivo(true);
        EXPECT_TRUE(deck(0).tocando());
        EXPECT_DOUBLE_EQ(deck(0).posicion(), k.posicion);
        EXPECT_EQ(m->crossfader(), -1);
        am().ponerActivo(false);
        EXPECT_TRUE(deck(0).tocando()) << "switching off leaves the decks as they are";
        deck(0).pausar(false);
    }

    // Deck 0 empty: the first candidate is loaded there and starts once it is in.
    Pista q = pistaMuda(m, "primera", 60, 120);
    m->biblioteca().ponerPistas({q});
    deck(0).expulsar();
    am().ponerActivo(true);
    EXPECT_TRUE(deck(0).cargando());
    m.ejecutarTrabajos();
    EXPECT_TRUE(deck(0).tocando());
    EXPECT_EQ(tituloDe(deck(0).pista()), "primera");
}

TEST_F(Automezcla, EncenderSinNadaQueTocar) {
    am().ponerActivo(true);
    EXPECT_EQ(m->aviso(), "Agrega canciones a la biblioteca o a la cola para usar Automix");
    EXPECT_TRUE(am().activo()) << "switched off from the main queue, after the call";
    m.ejecutarTrabajos();
    EXPECT_FALSE(am().activo());
}

// Switched on while deck 1 plays: nothing at once; deck 1 is the outgoing deck, and deck 0
// is prepared once deck 1's end point is less than one transition plus 30 s away.
TEST_F(Automezcla, EncenderMientrasSuenaElDeck1) {
    Pista a = pistaMuda(m, "d1-a", 120, 120);
    Pista b = pistaMuda(m, "d1-b", 120, 120);
    m->biblioteca().ponerPistas({a, b});
    m.cargar(1, a);
    deck(1).buscar(120 - 38 - 0.25); // 16 beats take 8 s: preparing 38 s before the end
    deck(1).reproducir();
    m->ponerCrossfader(1);
    am().ponerActivo(true);
    EXPECT_FALSE(deck(0).pista());
    correr(m, 12);
    EXPECT_FALSE(deck(0).pista());
    // The mix point: the bar 16 beats before the end, at 112 s.
    EXPECT_NEAR(*am().faltaParaMezcla(), 112 - deck(1).posicion(), exacto);
    correr(m, 6);
    ASSERT_TRUE(deck(0).pista());
    EXPECT_EQ(deck(0).pista()->titulo, "d1-b");
    EXPECT_FALSE(deck(0).tocando());
}

// A track that ends while the idle deck holds a track that Automix does not mix into (here
// the same one): a hard cut to it, the crossfader on its side.
TEST_F(Automezcla, AlAcabarUnaPistaCorteSeco) {
    Pista a = pistaMuda(m, "corte", 30, 120);
    m.cargar(0, a);
    m.cargar(1, a);
    deck(1).buscar(5);
    m->ponerCrossfader(-1);
    deck(0).buscar(29.8);
    deck(0).reproducir();
    am().ponerActivo(true);
    correr(m, 20);
    EXPECT_FALSE(deck(0).tocando());
    EXPECT_TRUE(deck(1).tocando());
    EXPECT_EQ(m->crossfader(), 1);
    EXPECT_FALSE(am().transicionando());
    EXPECT_GT(deck(1).posicion(), 5);
    EXPECT_LT(deck(1).posicion(), 5.3);
}

TEST_F(Automezcla, MezclarYa) {
    mezclasCortas(m);
    Pista a = pistaMuda(m, "ya-a", 60, 120);
    Pista b = pistaMuda(m, "ya-b", 60, 120);

    // Nothing playing: nothing.
    am().adelantar();
    EXPECT_FALSE(am().transicionando());

    // The other deck holds the same track: the transition starts at once, into it.
    m.cargar(0, a);
    m.cargar(1, a);
    deck(0).reproducir();
    m->ponerCrossfader(-1);
    am().adelantar();
    EXPECT_TRUE(am().transicionando());
    EXPECT_TRUE(deck(1).tocando());
    correr(m, 40);
    EXPECT_FALSE(deck(0).tocando());
    EXPECT_EQ(m->crossfader(), 1);

    // Nothing on the other deck and no candidate: the playing track fades out and stops.
    deck(0).expulsar();
    am().adelantar();
    EXPECT_TRUE(am().transicionando());
    correr(m, 40);
    EXPECT_FALSE(deck(1).tocando());
    EXPECT_EQ(m->crossfader(), -1);

    // With a candidate: loaded first, then mixed.
    m->biblioteca().ponerPistas({a, b});
    deck(1).reproducir();
    am().adelantar();
    EXPECT_FALSE(am().transicionando());
    EXPECT_TRUE(deck(0).cargando());
    // Pressed again while that load runs: the mix waits for the deck instead of starting
    // into a deck that cannot play yet.
    am().adelantar();
    EXPECT_FALSE(am().transicionando());
    m.ejecutarTrabajos();
    EXPECT_TRUE(am().transicionando());
    EXPECT_TRUE(deck(0).tocando());
    EXPECT_EQ(tituloDe(deck(0).pista()), "ya-b");
    correr(m, 40);
    EXPECT_FALSE(am().transicionando());
    EXPECT_TRUE(deck(0).tocando());
    EXPECT_FALSE(deck(1).tocando());
    EXPECT_EQ(m->crossfader(), -1);

    // The same with a load Automix did not start.
    deck(1).cargar(b);
    am().adelantar();
    m.ejecutarTrabajos();
    EXPECT_FALSE(am().transicionando());
    m.paso();
    EXPECT_TRUE(am().transicionando());
    EXPECT_TRUE(deck(1).tocando());
}

// The DJ's own track loops on deck 1 when Automix starts with a queue. "Mezclar ya" mixes
// into the queue's first track; pressed again, it mixes into the queue's next one, never back
// into the DJ's track it mixed out, and the tick does not either when its preload time comes.
TEST_F(Automezcla, UnaPistaMezcladaFueraNoVuelveAEntrar) {
    mezclasCortas(m);
    Pista propia = pistaMuda(m, "propia", 120, 120);
    Pista a = pistaMuda(m, "cola-a", 60, 120);
    Pista b = pistaMuda(m, "cola-b", 60, 120);
    m->biblioteca().ponerPistas({propia, a, b});
    m->biblioteca().ponerCola({a.id, b.id});
    m.cargar(1, propia);
    deck(1).buscar(30);
    deck(1).reproducir();
    deck(1).ponerLoop(30, 4);
    m->ponerCrossfader(1);
    am().ponerActivo(true);

    for (const char* esperada : {"cola-a", "cola-b"}) {
        SCOPED_TRACE(esperada);
        am().adelantar();
        m.ejecutarTrabajos();
        ASSERT_TRUE(am().transicionando());
        correr(m, 60);
        EXPECT_FALSE(am().transicionando());
        Deck* s = am().audible();
        ASSERT_TRUE(s);
        EXPECT_EQ(tituloDe(s->pista()), esperada);
        EXPECT_EQ(s->id, std::string(esperada) == "cola-a" ? 0 : 1);
    }

    // Mixed out early, the queue's track left on deck 0 is not mixed back in either: at the
    // preload time the next of the queue (A again, after B) is loaded afresh in its place.
    const uint64_t mezcladaFuera = deck(0).carga();
    deck(1).buscar(55);
    correr(m, 60 * 6);
    EXPECT_EQ(tituloDe(am().audible()->pista()), "cola-a");
    EXPECT_EQ(am().audible()->id, 0);
    EXPECT_NE(deck(0).carga(), mezcladaFuera);
}

// A track the DJ cued on the idle deck by hand: adopted as the next one without a queue (the
// library's list is only where Automix draws from), replaced by the queue's next with one.
TEST_F(Automezcla, ConColaSoloEntranPistasDeLaCola) {
    conPrefs(m, [](Preferencias& p) { p.automixTiempos = 4; });
    Pista a = pistaMuda(m, "a", 60, 120);
    Pista b = pistaMuda(m, "b", 60, 120);
    Pista propia = pistaMuda(m, "propia", 60, 120);
    m->biblioteca().ponerPistas({a, b, propia});
    for (const bool conCola : {false, true}) {
        SCOPED_TRACE(conCola ? "with a queue" : "without a queue");
        m->biblioteca().ponerCola(conCola ? std::vector<QUuid>{a.id, b.id} : std::vector<QUuid>{});
        m.cargar(1, propia);
        m.cargar(0, a);
        deck(0).buscar(50);
        deck(0).reproducir();
        m->ponerCrossfader(-1);
        am().ponerActivo(true);
        correr(m, 60 * 11);
        ASSERT_TRUE(am().audible());
        EXPECT_EQ(tituloDe(am().audible()->pista()), conCola ? "b" : "propia");
        am().ponerActivo(false);
        deck(0).pausar(false);
        deck(1).pausar(false);
    }
}

// What the next-track card shows: the track Automix would choose after the one playing (not
// the queue's first, which is playing), the idle deck's once adopted, and nothing it cannot
// know (shuffle) until it chooses.
TEST_F(Automezcla, PrevistaEsLaQueSeElegiria) {
    Pista a = pistaMuda(m, "prev-a", 100, 120);
    Pista b = pistaMuda(m, "prev-b", 100, 120);
    Pista c = pistaMuda(m, "prev-c", 100, 120);
    m->biblioteca().ponerPistas({a, b, c});
    m->biblioteca().ponerCola({a.id, b.id, c.id});
    EXPECT_EQ(tituloDe(am().prevista()), "prev-a") << "nothing playing: what starts first";
    m.cargar(0, c);
    EXPECT_EQ(tituloDe(am().prevista()), "prev-c") << "deck 1's track starts first";
    m.cargar(0, a);
    deck(0).reproducir();
    m->ponerCrossfader(-1);
    am().ponerActivo(true);
    correr(m, 2);
    EXPECT_FALSE(am().siguiente());
    EXPECT_EQ(tituloDe(am().prevista()), "prev-b");
    m->biblioteca().ponerCola({a.id, c.id});
    EXPECT_EQ(tituloDe(am().prevista()), "prev-c") << "the queue changed";
    conPrefs(m, [](Preferencias& p) { p.automixShuffle = true; });
    EXPECT_FALSE(am().prevista());

    // Mixed into C: what comes after C.
    conPrefs(m, [](Preferencias& p) { p.automixShuffle = false; });
    am().adelantar();
    m.ejecutarTrabajos();
    correr(m, 60 * 20);
    EXPECT_EQ(tituloDe(am().audible()->pista()), "prev-c");
    EXPECT_EQ(tituloDe(am().prevista()), "prev-a");
}

// With one candidate, the playing track itself: Automix loads it once on the other deck and
// mixes into it, instead of loading it again and again.
TEST_F(Automezcla, UnaSolaPistaSeMezclaConsigoMisma) {
    conPrefs(m, [](Preferencias& p) { p.automixTiempos = 4; });
    Pista a = pistaMuda(m, "sola", 60, 120);
    a.finAutomix = 8;
    m->biblioteca().ponerPistas({a});
    m->biblioteca().ponerCola({a.id});
    am().ponerActivo(true);
    m.ejecutarTrabajos();
    int cargas = 0;
    for (int i = 0; i < 60 * 10 && !am().transicionando(); ++i) {
        m.paso();
        if (deck(1).cargando()) ++cargas;
        m.ejecutarTrabajos();
    }
    EXPECT_EQ(cargas, 1);
    ASSERT_TRUE(am().transicionando());
    EXPECT_TRUE(deck(1).tocando());
    EXPECT_EQ(deck(1).pista()->id, a.id);
    EXPECT_NEAR(deck(0).posicion(), 6, 0.02) << "at its mix point";
}

// A preload that fails (a file that cannot be opened) is not tried again on every tick: the
// next candidate is loaded and mixed into instead, until Automix is switched on again.
TEST_F(Automezcla, UnaPrecargaFallidaNoSeRepite) {
    conPrefs(m, [](Preferencias& p) { p.automixTiempos = 4; });
    Pista a = pistaMuda(m, "falla-a", 60, 120);
    Pista rota = pruebas::pistaDe("/no/existe/rota.wav", 60);
    Pista c = pistaMuda(m, "falla-c", 60, 120);
    a.finAutomix = 8;
    m->biblioteca().ponerPistas({a, rota, c});
    m->biblioteca().ponerCola({a.id, rota.id, c.id});

    int intentosRota = 0;
    am().ponerActivo(true);
    m.ejecutarTrabajos();
    for (int i = 0; i < 60 * 10 && !am().transicionando(); ++i) {
        m.paso();
        if (deck(1).cargando() && deck(1).pista()->id == rota.id) ++intentosRota;
        m.ejecutarTrabajos();
    }
    EXPECT_EQ(intentosRota, 1);
    EXPECT_TRUE(am().transicionando());
    EXPECT_EQ(tituloDe(deck(1).pista()), "falla-c");
    EXPECT_EQ(tituloDe(am().proxima(a)), "falla-c");
    am().ponerActivo(false);
    am().ponerActivo(true);
    EXPECT_EQ(am().proxima(a)->id, rota.id) << "switching on again gives it another chance";
}

// The countdown: none while off, during a transition or with nothing playing; never below 0
// once the mix point is passed while the next track still loads.
TEST_F(Automezcla, CuentaAtras) {
    Pista a = pistaMuda(m, "cuenta-a", 100, 120);
    Pista b = pistaMuda(m, "cuenta-b", 100, 120);
    m->biblioteca().ponerPistas({a, b});
    m.cargar(0, a);
    deck(0).buscar(50);
    deck(0).reproducir();
    m->ponerCrossfader(-1);
    EXPECT_FALSE(am().faltaParaMezcla());
    am().ponerActivo(true);
    // Mix point: beat 184 of the bar at or before 16 beats before 100 s, at 92 s.
    EXPECT_NEAR(*am().faltaParaMezcla(), 42, exacto);
    deck(0).ponerPitch(0.05);
    EXPECT_NEAR(*am().faltaParaMezcla(), 40, exacto);
    deck(0).ponerPitch(0);
    deck(0).buscar(95);
    m.paso(); // the preload starts; its load is still running
    EXPECT_TRUE(deck(1).cargando());
    EXPECT_EQ(*am().faltaParaMezcla(), 0);
    m.ejecutarTrabajos();
    m.paso();
    EXPECT_TRUE(am().transicionando());
    EXPECT_FALSE(am().faltaParaMezcla());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
