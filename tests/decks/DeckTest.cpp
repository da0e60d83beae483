/*
 * Checks a single deck: its starting values, the tempo, key, beat grid and slicer region it works
 * out, and what its setters pass on. Tests that load a track put the wanted result in m.analisis
 * first, since the deck takes its tempo, key and beats from there at load time. They then call the
 * deck's setters and compare its getters with the values held in rt(), the player side. Several
 * tests run a table of cases through one engine, loading deck 0 again for each row, so a row must
 * set everything it depends on.
 */
#include "decks/Deck.h"

#include "analysis/AnalisisMusical.h"
#include "decks/Motor.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::analisisRecto;
using pruebas::Avisos;
using pruebas::MotorPrueba;
using pruebas::pistaSeno;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Deck, UnDeckNuevo) {
    MotorPrueba m;
    for (int i = 0; i < Motor::numDecks; ++i) {
        const Deck& d = m->deck(i);
        EXPECT_EQ(d.numero(), QString::number(i + 1));
        EXPECT_TRUE(d.keyLock());
        EXPECT_EQ(d.rango(), 0.08);
        EXPECT_EQ(d.loopBeats(), 4);
        EXPECT_EQ(d.saltoBeats(), 4);
        EXPECT_EQ(d.slicerBeats(), 8);
        EXPECT_EQ(d.cues(), Deck::Cues{});
        EXPECT_EQ(d.loops(), Deck::Loops{});
        EXPECT_FALSE(d.rejilla());
        EXPECT_EQ(d.bpm(), 0);
        // With a BPM of 0 the beat arithmetic falls back to half a second a beat, so second 1 is
        // beat 2 and nothing divides by zero.
        EXPECT_EQ(d.duracionBeat(), 0.5);
        EXPECT_EQ(d.beatEn(1), 2);
        // Sides alternate by index: decks 0 and 2 go left, 1 and 3 right.
        EXPECT_EQ(d.asignacion(),
                  i % 2 == 0 ? AsignacionCrossfader::izquierda : AsignacionCrossfader::derecha);
        EXPECT_EQ(d.mezcla().deck(), &d);
    }
}

// An octave of 1 doubles the analysed 64 to 128 and −1 halves it to 32, but a manual tempo is used
// as given. Either manual value drops the analysed grid. Without a tempo there is no grid, though
// the analysed first beat at 0.1 s is still reported.
TEST(Deck, TempoDerivado) {
    struct Caso {
        const char* nombre;
        double bpmAnalisis;
        std::optional<int> octava;
        std::optional<double> bpmManual;
        std::optional<double> primerBeatManual;
        double bpm;
        bool rejilla;
    };
    const Caso casos[] = {
        {"analizado", 64, {}, {}, {}, 64, true},
        {"octava arriba", 64, 1, {}, {}, 128, true},
        {"octava abajo", 64, -1, {}, {}, 32, true},
        {"el manual no lleva octava", 64, 1, 128, {}, 128, false},
        {"primer beat manual", 64, {}, {}, 0.25, 64, false},
        {"sin tempo", 0, 1, {}, {}, 0, false},
    };
    MotorPrueba m;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pista p = pistaSeno("tempo", 20);
        p.octava = c.octava;
        p.bpmManual = c.bpmManual;
        p.primerBeatManual = c.primerBeatManual;
        m.analisis = analisisRecto(c.bpmAnalisis, 0.1, 20);
        Deck& d = m.cargar(0, p);
        EXPECT_EQ(d.bpm(), c.bpm);
        EXPECT_EQ(d.rejilla().has_value(), c.rejilla);
        EXPECT_EQ(d.primerBeat(), c.primerBeatManual.value_or(0.1));
        EXPECT_EQ(d.rt().bpm.valor(), c.bpm);
        EXPECT_EQ(d.rt().primerBeat.valor(), d.primerBeat());
        // Beat arithmetic agrees with the tempo, along the grid or the straight one.
        const double paso = c.bpm > 0 ? 60 / c.bpm : 0.5;
        EXPECT_NEAR(d.beatEn(d.primerBeat() + 2 * paso), 2, 1e-9);
        // At 64 BPM a beat lasts 0.9375 s, so four beats on from second 3 is 6.75; without a tempo
        // it is 5.
        EXPECT_NEAR(d.mover(3, 4), 3 + 4 * paso, 1e-9);
    }
}

TEST(Deck, PitchVelocidadYBend) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 125);
    d.ponerPitch(0.08);
    d.ponerBend(0.02);
    // 125 × 1.08 = 135; the bend of 0.02 must not show up here or in the speed.
    EXPECT_DOUBLE_EQ(d.bpmActual(), 135);
    EXPECT_DOUBLE_EQ(d.velocidad(), 1.08);
    EXPECT_DOUBLE_EQ(d.rt().tempo.valor(), 1.08);
    EXPECT_EQ(d.rt().bend.valor(), 0) << "the bend waits for the next tempo push";
    // Only a pitch that really changes is sure to push the tempo, so a new value is used; the bend
    // stored earlier goes along with it.
    d.ponerPitch(0.04);
    EXPECT_DOUBLE_EQ(d.rt().tempo.valor(), 1.04);
    EXPECT_EQ(d.rt().bend.valor(), 0.02);

    // Not a number: ignored, not published.
    Avisos avisos(d);
    d.ponerPitch(nan);
    d.ponerBend(std::numeric_limits<double>::infinity());
    EXPECT_EQ(d.pitch(), 0.04);
    EXPECT_EQ(d.bend(), 0.02);
    EXPECT_EQ(avisos.n, 0);
}

TEST(Deck, ElPitchYLaSincronizacion) {
    MotorPrueba m;
    Deck& d = m->deck(1);
    d.ponerSync(true);
    // A new deck's pitch is already 0, which makes this call a change to the same value.
    d.ponerPitch(0);
    EXPECT_TRUE(d.sync()) << "an unchanged pitch changes nothing";
    d.ponerPitch(0.01);
    EXPECT_FALSE(d.sync()) << "a hand on the pitch ends the sync";

    m->ponerMasterID(1);
    // The pitch change above ended the sync, so it has to be switched on again before the master
    // case.
    d.ponerSync(true);
    d.ponerPitch(0.02);
    EXPECT_TRUE(d.sync()) << "the master keeps its sync";
}

// The key shown is the tonic plus the transposition, wrapped into 0 … 11: 11 + 2 gives 1, and 0 −
// 13 gives 11. tonica() itself stays untransposed. A confidence of 0.1 is just enough; 0.09 or a
// NaN leaves the deck without a key.
TEST(Deck, Tonalidad) {
    struct Caso {
        int tonica;
        bool menor;
        double confianza;
        int transponer;
        NotacionTono notacion;
        std::optional<int> tonicaMostrada;
    };
    const Caso casos[] = {
        {11, false, 0.5, 2, NotacionTono::musical, 1},
        {0, true, 0.5, -1, NotacionTono::musical, 11},
        {0, true, 0.5, -13, NotacionTono::camelot, 11},
        {9, true, 0.1, 0, NotacionTono::camelot, 9},
        {9, true, 0.09, 0, NotacionTono::musical, {}},
        {9, true, nan, 0, NotacionTono::musical, {}},
    };
    MotorPrueba m;
    const Pista p = pistaSeno("tono", 5);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tonica * 100 + c.transponer);
        // Starts from the current preferences so that only the notation differs between rows.
        Preferencias prefs = m->prefs();
        prefs.notacion = c.notacion;
        m->ponerPrefs(prefs);
        Analisis a = analisisRecto(120, 0, 5);
        a.tonica = c.tonica;
        a.menor = c.menor;
        a.confianzaTono = c.confianza;
        m.analisis = a;
        Deck& d = m.cargar(0, p);
        d.ponerTransponer(c.transponer);
        EXPECT_EQ(d.rt().transponer.valor(), c.transponer);
        if (!c.tonicaMostrada) {
            EXPECT_EQ(d.tonica(), std::nullopt);
            EXPECT_EQ(d.tonoActual(), std::nullopt);
            // Rows without a key stop here, because the code below dereferences the expected
            // tonic.
            continue;
        }
        EXPECT_EQ(d.tonica(), c.tonica);
        const auto texto = c.notacion == NotacionTono::camelot
                               ? AnalisisMusical::camelot(*c.tonicaMostrada, c.menor)
                               : AnalisisMusical::nombre(*c.tonicaMostrada, c.menor);
        EXPECT_EQ(d.tonoActual(), QString::fromStdString(*texto));
    }
}

TEST(Deck, RejillaFijaOVariable) {
    MotorPrueba m;
    const Pista p = pistaSeno("rejilla", 20);
    Analisis a = analisisRecto(120, 0, 20);
    a.beats.resize(7);
    m.analisis = a;
    EXPECT_FALSE(m.cargar(0, p).rejilla()) << "seven beats make no grid";

    // Sixteen beats half a second apart, then sixteen a quarter of a second apart: a jump
    // of one beat covers half a second early on and a quarter later.
    a.beats.clear();
    // Beats from 0 to 7.5 s; the next loop goes on from 7.75 to 11.5 s, so the beat at the change
    // isn't entered twice.
    for (int k = 0; k < 16; ++k)
        a.beats.push_back(0.5 * k);
    for (int k = 1; k <= 16; ++k)
        a.beats.push_back(7.5 + 0.25 * k);
    a.bpm = 120;
    m.analisis = a;
    Deck& d = m.cargar(0, p);
    ASSERT_TRUE(d.rejilla());
    EXPECT_FALSE(d.rejilla()->tempoFijo());
    EXPECT_NEAR(d.mover(3.0, 1) - 3.0, 0.5, 0.02);
    // A grid of one fixed tempo at 120 BPM would move half a second here too and fail.
    EXPECT_NEAR(d.mover(10.0, 1) - 10.0, 0.25, 0.02);
    // Time to beat and back must return the same second on a variable grid as well.
    EXPECT_NEAR(d.tiempoDe(d.beatEn(4.2)), 4.2, 1e-9);
}

TEST(Deck, RegionDelSlicer) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 120);
    d.buscar(9.1); // beat 18.2
    d.ponerSlicer(true);
    // The region starts on a multiple of its length: with the default 8 beats, beat 18.2 falls
    // back to 16, which is 8 s at 120 BPM. With 4 beats the multiple is again 16, so the start
    // below is the same.
    EXPECT_DOUBLE_EQ(d.slicerInicio(), 8.0);
    d.ponerSlicerBeats(4);
    EXPECT_DOUBLE_EQ(d.slicerInicio(), 8.0);
    // Beat 2 lies in the region starting at 0, so a start worked out anew on switching off would
    // show.
    d.buscar(1);
    d.ponerSlicer(false);
    EXPECT_DOUBLE_EQ(d.slicerInicio(), 8.0) << "switching it off leaves the region";

    // Without a tempo the region stays where it is.
    Deck& sinTempo = pruebas::cargarConTempo(m, 1, 0);
    sinTempo.ponerSlicerInicio(3);
    sinTempo.ponerSlicer(true);
    EXPECT_EQ(sinTempo.slicerInicio(), 3);
}

TEST(Deck, LasReaccionesReescribenElReproductor) {
    MotorPrueba m;
    Deck& d = m->deck(2);
    DeckRT& rt = d.rt();
    // Puts the player out of step with the deck by writing its fields directly. Key lock is
    // already on in a new deck, so the setter has to write it through even though the deck's own
    // value doesn't change.
    rt.candado.con([&] {
        rt.keyLock = false;
        rt.transponer = 5.0;
        rt.slip = true;
        rt.slipActivo = true;
    });
    d.ponerKeyLock(true);
    d.ponerTransponer(0);
    d.ponerSlip(false);
    rt.candado.con([&] {
        EXPECT_TRUE(rt.keyLock);
        EXPECT_EQ(rt.transponer.valor(), 0);
        EXPECT_FALSE(rt.slip);
        EXPECT_FALSE(rt.slipActivo) << "slip off ends the slip";
    });
}

TEST(Deck, ElClipAvisaAlMotorSoloAlCambiar) {
    MotorPrueba m;
    Deck& d = m->deck(0);
    // Counts the engine's notices, not the deck's: setting the same clip twice gives one, and
    // removing it gives the second.
    Avisos avisos(m.motor());
    const QUrl clip = QUrl::fromLocalFile("/tmp/clip.mov");
    d.ponerVideoURL(clip);
    d.ponerVideoURL(clip);
    EXPECT_EQ(avisos.n, 1);
    d.ponerVideoURL(std::nullopt);
    EXPECT_EQ(avisos.n, 2);
}

} // namespace
} // namespace tarvela
