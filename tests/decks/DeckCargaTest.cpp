/*
 * Takes track loads on a deck stage by stage and checks what shows at each. A load changes the
 * deck's track at once and queues a job; the decoded and analysed result reaches the deck when
 * ejecutarTrabajos runs that job, or when a test runs the fondo and principal queues by hand.
 * Several cases act inside that gap, with edits, play, newer loads or an eject. An analysis put in
 * m.analisis before the load stands in for the real one; the last test leaves it unset and works
 * on generated files.
 */
#include "decks/Deck.h"

#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::analisisRecto;
using pruebas::MotorPrueba;
using pruebas::pistaSeno;

// The preferences, as JSON under their own key, and the library's tracks have to be in the options
// before the MotorPrueba is built, so that the engine starts with them.
MotorPrueba::Opciones conPrefs(const Preferencias& p, std::vector<Pista> pistas = {}) {
    MotorPrueba::Opciones o;
    o.ajustes.insert(QString::fromLatin1(Preferencias::clave), p.json());
    o.pistas = std::move(pistas);
    return o;
}

// Whether the audio side has a source to play. That is not the same as having a track: during a
// load the track is set and the source is still null.
bool conFuente(Deck& d) {
    return d.rt().candado.con([&] { return d.rt().fuente != nullptr; });
}

TEST(DeckCarga, InstalaLaPistaDeLaBiblioteca) {
    Pista p = pistaSeno("biblioteca", 10);
    p.duracion = 99; // what the library believed; the decoded length wins
    p.cue = 2.0;
    p.cues.emplace();
    for (int i = 0; i < 10; ++i)
        p.cues->push_back(PuntoCue{double(i), QString::number(i), i});
    // The empty middle slot checks that positions hold: b must come back at index 2, not slide to
    // 1, and index 3, past the stored list, must be empty.
    p.loops = std::vector<std::optional<LoopGuardado>>{LoopGuardado{1, 2, "a"}, std::nullopt,
                                                       LoopGuardado{3, 4, "b"}};
    Preferencias prefs;
    prefs.tiempoArranque = 0.5;
    MotorPrueba m(conPrefs(prefs, {p}));
    m.analisis = analisisRecto(120, 0.25, 10, -20);
    Deck& d = m->deck(0);

    int listos = 0;
    d.cargar(p, ModoCarga::todo, [&] { ++listos; });
    // At once: the new track shows, stopped and empty, while the job waits.
    EXPECT_TRUE(d.cargando());
    ASSERT_TRUE(d.pista());
    EXPECT_EQ(d.pista()->id, p.id);
    EXPECT_EQ(d.duracion(), 99);
    EXPECT_FALSE(d.analisis());
    EXPECT_FALSE(conFuente(d));
    d.reproducir();
    EXPECT_FALSE(d.tocando()) << "no play while loading";

    m.ejecutarTrabajos();
    EXPECT_EQ(listos, 1);
    EXPECT_FALSE(d.cargando());
    EXPECT_EQ(d.mensaje(), std::nullopt);
    EXPECT_EQ(d.pista(), m->biblioteca().pista(p.id));
    EXPECT_EQ(d.pista()->bpm, 120) << "the analysis reached the library first";
    EXPECT_EQ(d.duracion(), 10);
    // Ten decoded seconds at 100 picos a second give 1000, with four bandas for each.
    EXPECT_EQ(d.picos().size(), 1000u);
    EXPECT_EQ(d.bandas().size(), 4000u);
    EXPECT_EQ(d.cue(), 2.0);
    for (int i = 0; i < Deck::numCues; ++i)
        EXPECT_EQ(d.cues()[size_t(i)]->nombre, QString::number(i));
    EXPECT_EQ(d.loops()[2]->nombre, "b");
    EXPECT_FALSE(d.loops()[3]);
    EXPECT_TRUE(conFuente(d));
    EXPECT_EQ(d.rt().bpm.valor(), 120);
    EXPECT_EQ(d.rt().primerBeat.valor(), 0.25);
    EXPECT_EQ(d.rt().tiempoArranque.valor(), 0.5);
    EXPECT_EQ(d.posicion(), 2.0) << "a track without a start point starts at its cue";
    EXPECT_DOUBLE_EQ(d.mezcla().autoGainDB(), 2.5);
}

TEST(DeckCarga, UnaPistaQueCargaNoGuardaEdiciones) {
    Pista anterior = pistaSeno("anterior", 10);
    anterior.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{3, "de la anterior", 0}};
    const Pista p = pistaSeno("editada", 10);
    MotorPrueba m(conPrefs(Preferencias{}, {anterior, p}));
    pruebas::sinKits(m);
    m.analisis = analisisRecto(120, 0.25, 10);
    Deck& d = m->deck(0);
    // The first track is loaded to the end, so that the deck really holds a cue that a misdirected
    // edit could change or carry over.
    d.cargar(anterior);
    m.ejecutarTrabajos();
    ASSERT_TRUE(d.cues()[0]);
    d.cargar(p);
    ASSERT_TRUE(d.cargando());
    // Until the analysis comes, the deck still holds the previous track's cues and loops, and
    // a grid or cue edit would be measured against nothing: stored now, they would land on
    // the new track and be kept over what its analysis is about to give.
    d.fijarHotCue(1);
    // Slot 0 still holds the previous track's cue, whose stored colour must remain 0 below.
    d.colorCue(0, 4);
    d.fijarInicioRejilla();
    d.moverRejilla(10);
    d.fijarBPM(100);
    m.ejecutarTrabajos();
    ASSERT_FALSE(d.cargando());
    const Pista g = *m->biblioteca().pista(p.id);
    EXPECT_FALSE(g.bpmManual);
    EXPECT_FALSE(g.primerBeatManual);
    EXPECT_FALSE(g.cues.has_value() && std::any_of(g.cues->begin(), g.cues->end(),
                                                   [](const auto& c) { return c.has_value(); }));
    EXPECT_EQ(m->biblioteca().pista(anterior.id)->cues->at(0)->color, 0);
    EXPECT_EQ(d.bpm(), 120);
    EXPECT_EQ(d.primerBeat(), 0.25);
    EXPECT_FALSE(d.cues()[0]);
    EXPECT_FALSE(d.cues()[1]);
    // Once loaded, the same edits are stored.
    d.fijarBPM(100);
    EXPECT_EQ(m->biblioteca().pista(p.id)->bpmManual, 100);
}

// The rows show the order of precedence. With saltarAlInicio on, the track's own start wins if it
// is long enough, and the 0.04 and 0.06 rows put the limit between them. Next comes a cue above 0,
// then the audible start if automixInicioAuto is on, then 0. In the first row the audible start is
// 1.5, and the cue of 2.0 still goes before it.
TEST(DeckCarga, PuntoDeInicio) {
    struct Caso {
        const char* nombre;
        std::optional<double> inicioAutomix;
        bool inicioAuto;
        bool saltar;
        double cue;
        double posicion;
    };
    const Caso casos[] = {
        {"inicio propio corto: el cue", 0.04, true, true, 2.0, 2.0},
        {"inicio propio", 0.06, true, true, 2.0, 0.06},
        {"sin saltar al inicio: el cue", 3.0, true, false, 2.0, 2.0},
        {"inicio audible", {}, true, true, 0, 1.5},
        {"sin inicio automático", {}, false, true, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Preferencias prefs;
        prefs.automixInicioAuto = c.inicioAuto;
        prefs.saltarAlInicio = c.saltar;
        MotorPrueba m(conPrefs(prefs));
        Pista p = pistaSeno("inicio", 10);
        p.inicioAutomix = c.inicioAutomix;
        p.cue = c.cue;
        Analisis a = analisisRecto(120, 0, 10);
        a.inicioAudible = 1.5;
        m.analisis = a;
        EXPECT_EQ(m.cargar(0, p).posicion(), c.posicion);
    }
}

TEST(DeckCarga, SoloSeInstalaLaUltima) {
    MotorPrueba m;
    m.fondo->descartar(); // the sampler's kits: only the loads' jobs are counted below
    m.analisis = analisisRecto(120, 0, 10);
    Deck& d = m->deck(0);
    const Pista a = pistaSeno("primera", 10);
    const Pista b = pistaSeno("segunda", 6);
    int listosA = 0, listosB = 0;
    d.cargar(a, ModoCarga::todo, [&] { ++listosA; });
    d.cargar(b, ModoCarga::todo, [&] { ++listosB; });
    // Both jobs stay queued: a newer load does not withdraw the older one's, so that result has to
    // be turned away when it arrives.
    ASSERT_EQ(m.fondo->pendientes(), 2u);

    // The second job finishes first and installs; the first one, later, changes nothing.
    m.fondo->ejecutarUltimo();
    m.principal->ejecutarTodo();
    EXPECT_EQ(d.pista()->id, b.id);
    EXPECT_EQ(d.duracion(), 6);
    EXPECT_FALSE(d.cargando());
    m.ejecutarTrabajos();
    EXPECT_EQ(d.pista()->id, b.id);
    EXPECT_EQ(d.duracion(), 6);
    // The overtaken load never calls its completion, so a caller must not count on hearing from
    // every load.
    EXPECT_EQ(listosA, 0);
    EXPECT_EQ(listosB, 1);

    // An eject also outdates a running load.
    d.cargar(a);
    d.expulsar();
    m.ejecutarTrabajos();
    EXPECT_FALSE(d.pista());
    EXPECT_FALSE(conFuente(d));
}

TEST(DeckCarga, UnaCargaFallidaDejaElDeckVacio) {
    MotorPrueba m;
    Deck& d = m->deck(1);
    const Pista rota = pruebas::pistaDe(pruebas::carpetaTemporal("rota") / "no está.wav", 30);
    int listos = 0;
    d.cargar(rota, ModoCarga::todo, [&] { ++listos; });
    m.ejecutarTrabajos();
    EXPECT_FALSE(d.cargando());
    EXPECT_FALSE(d.pista());
    EXPECT_FALSE(conFuente(d));
    ASSERT_TRUE(d.mensaje());
    EXPECT_TRUE(d.mensaje()->startsWith("No se pudo abrir no está.wav: "))
        << d.mensaje()->toStdString();
    // Longer than the prefix, so a reason follows the colon; its wording is left open.
    EXPECT_GT(d.mensaje()->size(), QString("No se pudo abrir no está.wav: ").size());
    EXPECT_EQ(listos, 0);

    // Outdated by a newer load, a failure says nothing.
    d.cargar(rota);
    m.analisis = analisisRecto(120, 0, 10);
    d.cargar(pistaSeno("nueva", 10));
    // Index 0 is the failing load, run while the newer one still waits, which is why cargando
    // stays true. The message of the first failure is gone by now too.
    m.fondo->ejecutar(0);
    m.principal->ejecutarTodo();
    EXPECT_EQ(d.mensaje(), std::nullopt);
    EXPECT_TRUE(d.cargando());
    m.ejecutarTrabajos();
    EXPECT_FALSE(d.cargando());
    EXPECT_TRUE(conFuente(d));
}

// A playing deck refuses the load only with protection on, its fader up and the crossfader not at
// the far side; each row that loads takes away one of these. A fader at 0.02 already counts as
// down.
TEST(DeckCarga, ProteccionDeUnDeckQueSuena) {
    struct Caso {
        const char* nombre;
        bool proteger;
        double volumen;
        double crossfader;
        bool carga;
    };
    const Caso casos[] = {
        {"sonando", true, 0.85, 0, false},
        {"fader abajo", true, 0.02, 0, true},
        {"al otro lado del crossfader", true, 0.85, 1, true},
        {"sin protección", false, 0.85, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Preferencias prefs;
        prefs.protegerPlatoActivo = c.proteger;
        MotorPrueba m(conPrefs(prefs));
        Deck& d = pruebas::cargarConTempo(m, 0, 120);
        const QUuid antes = d.pista()->id;
        d.ponerVolumen(c.volumen);
        m->ponerCrossfader(c.crossfader);
        d.reproducir();
        d.cargar(pistaSeno("otra", 5));
        if (c.carga) {
            EXPECT_NE(d.pista()->id, antes);
            EXPECT_FALSE(d.tocando());
            // The audio side must stop at the call too, not when the job lands, or the old track
            // would play on under the new title.
            EXPECT_FALSE(d.rt().candado.con([&] { return d.rt().tocando; }));
            m.ejecutarTrabajos();
            EXPECT_FALSE(d.tocando()) << "it starts again only with reproducirAlCargar";
        } else {
            EXPECT_EQ(d.pista()->id, antes);
            EXPECT_TRUE(d.tocando());
            EXPECT_EQ(d.mensaje(), QString("Plato 1 está sonando: páusalo para cargar otra pista"));
            // A refused load is turned down before any work is queued.
            EXPECT_EQ(m.fondo->pendientes(), 0u);
        }
    }
}

// reiniciarAlCargar decides over gain, kill, filter and pan. Pitch, bend, transposition and
// reverse return to neutral either way, and so does sync, here with mantenerSyncAlCargar off.
// These checks come before the jobs run, so it is cargar that resets the deck, not the
// installation of the result.
TEST(DeckCarga, LaCargaReiniciaElDeck) {
    for (const bool reiniciar : {true, false}) {
        SCOPED_TRACE(reiniciar);
        Preferencias prefs;
        prefs.reiniciarAlCargar = reiniciar;
        prefs.mantenerSyncAlCargar = false;
        prefs.reproducirAlCargar = true;
        prefs.protegerPlatoActivo = false;
        MotorPrueba m(conPrefs(prefs));
        Deck& d = pruebas::cargarConTempo(m, 0, 120);
        d.ponerGananciaDB(5);
        d.ponerKillBajos(true);
        d.ponerFiltro(0.5);
        d.ponerPan(-0.5);
        d.ponerVolumen(0.4);
        d.ponerPitch(0.05);
        d.ponerBend(0.01);
        d.ponerTransponer(3);
        d.ponerSync(true);
        d.ponerReverse(true);
        d.cargar(pistaSeno("otra", 5));
        EXPECT_EQ(d.gananciaDB(), reiniciar ? 0 : 5);
        EXPECT_EQ(d.killBajos(), !reiniciar);
        EXPECT_EQ(d.filtro(), reiniciar ? 0 : 0.5);
        EXPECT_EQ(d.pan(), reiniciar ? 0 : -0.5);
        // The real-time value has to follow the published one, otherwise the control would read
        // neutral while the sound stayed filtered.
        EXPECT_EQ(d.rt().filtro.valor(), reiniciar ? 0 : 0.5);
        EXPECT_EQ(d.volumen(), 0.4) << "the fader is never reset";
        EXPECT_EQ(d.pitch(), 0);
        EXPECT_EQ(d.bend(), 0);
        EXPECT_EQ(d.transponer(), 0);
        EXPECT_EQ(d.rt().transponer.valor(), 0);
        EXPECT_FALSE(d.sync());
        EXPECT_FALSE(d.reverse());
        m.ejecutarTrabajos();
        EXPECT_TRUE(d.tocando()) << "reproducirAlCargar";
    }
}

TEST(DeckCarga, ModosDeCarga) {
    MotorPrueba m;
    m.analisis = analisisRecto(120, 0, 10);
    Pista video = pistaSeno("video", 10);
    video.esVideo = true;
    const Pista audio = pistaSeno("audio", 5);
    Deck& d = m.cargar(0, video);
    EXPECT_EQ(d.videoURL(), video.url());

    m.cargar(0, audio, ModoCarga::soloAudio);
    EXPECT_EQ(d.videoURL(), video.url()) << "soloAudio keeps the clip";
    EXPECT_EQ(d.pista()->id, audio.id);

    // soloVideo changes only the clip, and does not outdate a running audio load.
    d.cargar(video);
    // An audio track brings no clip, so loading it as soloVideo clears videoURL at once. The
    // deck's track stays the video, and the load queued just before still completes.
    d.cargar(audio, ModoCarga::soloVideo, [] { FAIL() << "no completion for a clip"; });
    EXPECT_EQ(d.videoURL(), std::nullopt);
    EXPECT_EQ(d.pista()->id, video.id);
    m.ejecutarTrabajos();
    EXPECT_EQ(d.pista()->id, video.id);
    EXPECT_FALSE(d.cargando());

    m.cargar(0, audio);
    EXPECT_EQ(d.videoURL(), std::nullopt) << "todo with an audio track clears the clip";
}

// The real pipeline on generated files: decoding and analysis off the main thread, and the
// result in the deck and the library.
TEST(DeckCarga, DecodificaYAnalizaArchivosReales) {
    // A click track: a 1500 Hz tone sounds for the first 0.02 s of each 0.5 s, so 60 / 0.5 = 120
    // beats a minute. The commas inside the expression are escaped because ffmpeg separates
    // filters with commas. The single expression gives one channel, and -ac 2 makes it stereo.
    const auto clic = pruebas::generarMedio(
        "clic.wav",
        {{"-f", "lavfi", "-i",
          "aevalsrc=if(lt(mod(t\\,0.5)\\,0.02)\\,0.8*sin(2*PI*1500*t)\\,0):s=44100:d=20"},
         {"-ac", "2", "-c:a", "pcm_s16le"}});
    const auto silencio = pruebas::generarMedio(
        "silencio.wav",
        {{"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "5"}, {"-c:a", "pcm_s16le"}});
    const Pista pClic = pruebas::pistaDe(clic, 20);
    const Pista pSilencio = pruebas::pistaDe(silencio, 5);
    MotorPrueba m(conPrefs(Preferencias{}, {pClic, pSilencio}));

    Deck& d = m.cargar(0, pClic);
    ASSERT_TRUE(d.analisis()) << (d.mensaje() ? d.mensaje()->toStdString() : "");
    EXPECT_NEAR(d.bpm(), 120, 0.5);
    EXPECT_TRUE(d.rejilla());
    EXPECT_NEAR(d.duracion(), 20, 0.01);
    EXPECT_NEAR(*m->biblioteca().pista(pClic.id)->bpm, 120, 0.5);

    Deck& s = m.cargar(1, pSilencio);
    ASSERT_TRUE(s.analisis());
    EXPECT_EQ(s.bpm(), 0);
    EXPECT_FALSE(s.rejilla());
    m.ejecutarTrabajos();
    EXPECT_EQ(s.mezcla().autoGainDB(), 0) << "silence gets no gain";
    // Auto gain is on, so the 0 above comes from the silence and not from a disabled control.
    EXPECT_TRUE(s.mezcla().autoGainActivo());
}

} // namespace
} // namespace tarvela
