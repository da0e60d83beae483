/*
 * Checks that a channel strip's controls reach the audio side with the right values. Gain,
 * equaliser, filter and pan are read from the deck's realtime object, while fader, headphone cue
 * and crossfader side are read from the mixer by deck index. Automatic gain depends on preferences
 * and track analysis, and its published value is read after the queued jobs have run. The last
 * test uses a strip with no deck behind it.
 */
#include "decks/MezclaPlato.h"

#include "audio/MezcladorRT.h"
#include "audio/unidades.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::analisisRecto;
using pruebas::Avisos;
using pruebas::MotorPrueba;
using pruebas::pistaSeno;

// Places the preferences in the settings before the engine is built, so its decks start under
// them.
MotorPrueba::Opciones conPrefs(const Preferencias& p) {
    MotorPrueba::Opciones o;
    o.ajustes.insert(QString::fromLatin1(Preferencias::clave), p.json());
    return o;
}

TEST(MezclaPlato, GananciaAutomatica) {
    struct Caso {
        const char* nombre;
        bool autoGain;
        bool conAnalisis;
        double lufs;
        double trim;
        double automatica;
        bool activa;
    };
    const Caso casos[] = {
        {"fuerte", true, true, -8, 2, -9.5, true},
        {"flojo: a lo más 9", true, true, -30, 0, 9, true},
        {"muy fuerte: a lo menos -12", true, true, -2, 0, -12, true},
        {"-60 no cuenta", true, true, -60, 0, 0, true},
        {"-59.9 sí", true, true, -59.9, 0, 9, true},
        {"apagada", false, true, -8, 1, 0, false},
        {"sin análisis", true, false, -8, 1, 0, false},
    };
    // A loudness of -8 gives -9.5 dB, as with a target of -17.5. From that target -30 would ask
    // for 12.5 and is held at 9, and -2 would ask for -15.5 and is held at -12. At -60 the
    // loudness is ignored and the gain is 0, yet the feature still shows as active.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Preferencias prefs;
        prefs.autoGain = c.autoGain;
        MotorPrueba m(conPrefs(prefs));
        Deck& d = m->deck(0);
        // A previous value that must be republished.
        d.mezcla().ponerAutoGainDB(4);
        if (c.conAnalisis) {
            m.analisis = analisisRecto(120, 0, 5, c.lufs);
            m.cargar(0, pistaSeno("ganancia", 5));
        }
        d.ponerGananciaDB(c.trim);
        m.ejecutarTrabajos();
        EXPECT_NEAR(d.mezcla().autoGainDB(), c.automatica, 1e-9);
        EXPECT_EQ(d.mezcla().autoGainActivo(), c.activa);
        // Trim and automatic gain add up in decibels before the conversion: in the first case 2 -
        // 9.5 = -7.5 dB, a factor of about 0.42.
        EXPECT_FLOAT_EQ(d.rt().ganancia.valor(), dbALineal(c.trim + c.automatica));
    }
}

TEST(MezclaPlato, UnRecalculoSinCambioNoPublica) {
    MotorPrueba m;
    m.analisis = analisisRecto(120, 0, 5, -8);
    Deck& d = m.cargar(0, pistaSeno("ganancia", 5));
    Avisos avisos(d.mezcla());
    d.aplicarMezcla();
    // The recalculation gives the value already published, so no job is queued for it.
    EXPECT_EQ(m.principal->pendientes(), 0u);
    d.mezcla().ponerAutoGainDB(-9.495);
    // Cleared because the assignment above may itself signal; what matters is the recalculation
    // that follows.
    avisos.n = 0;
    d.aplicarMezcla();
    m.ejecutarTrabajos();
    EXPECT_EQ(avisos.n, 0) << "0.005 dB is no change";
}

TEST(MezclaPlato, Ecualizador) {
    struct Caso {
        double posicion;
        bool kill;
        float ganancia;
    };
    const Caso casos[] = {
        {-1, false, 0.0630957f}, {1, false, 1.9952623f}, {0, false, 1}, {-1, true, 0}, {1, true, 0},
    };
    MotorPrueba m;
    Deck& d = m->deck(1);
    // The range is uneven: -1 gives 0.063, which is -24 dB, and 1 gives 1.995, which is +6 dB,
    // with unity at 0. A kill forces 0 wherever the knob stands.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicion);
        d.ponerBajos(c.posicion);
        d.ponerKillBajos(c.kill);
        d.ponerMedios(c.posicion);
        d.ponerKillMedios(c.kill);
        d.ponerAgudos(c.posicion);
        d.ponerKillAgudos(c.kill);
        d.rt().candado.con([&] {
            EXPECT_NEAR(d.rt().eqBajos.valor(), c.ganancia, 1e-6);
            EXPECT_NEAR(d.rt().eqMedios.valor(), c.ganancia, 1e-6);
            EXPECT_NEAR(d.rt().eqAgudos.valor(), c.ganancia, 1e-6);
        });
    }
    d.ponerFiltro(-0.4);
    d.ponerPan(0.25);
    EXPECT_EQ(d.rt().filtro.valor(), -0.4);
    EXPECT_EQ(d.rt().pan.valor(), 0.25f);

    // Changed on a running engine, to show that the preference reaches decks that already exist.
    Preferencias p = m->prefs();
    p.fxPostFader = true;
    m->ponerPrefs(p);
    EXPECT_TRUE(d.rt().postFader);
}

TEST(MezclaPlato, ArranquePorFaderDeCanal) {
    struct Caso {
        const char* nombre;
        double desde;
        double hasta;
        bool faderStartCanal;
        bool conPista;
        bool arranca;
    };
    const Caso casos[] = {
        {"sube desde abajo", 0.02, 0.5, true, true, true},
        {"ya estaba arriba", 0.03, 0.5, true, true, false},
        {"justo hasta 0.03", 0.02, 0.03, true, true, true},
        {"sin la preferencia", 0.02, 0.5, false, true, false},
        {"sin pista", 0.02, 0.5, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Preferencias prefs;
        prefs.faderStartCanal = c.faderStartCanal;
        MotorPrueba m(conPrefs(prefs));
        Deck& d = c.conPista ? pruebas::cargarConTempo(m, 2, 120, 5) : m->deck(2);
        // Sets the height the fader starts from. The deck starts when the fader goes from below
        // 0.03 to 0.03 or more, so 0.02 to 0.03 is enough, while 0.03 to 0.5 is not.
        d.ponerVolumen(c.desde);
        d.ponerVolumen(c.hasta);
        EXPECT_EQ(d.tocando(), c.arranca);
        MezcladorRT& mx = m->mezclador();
        // The mixer gets the square of the fader, so 0.5 arrives as 0.25, whether or not the deck
        // started.
        mx.candado.con([&] { EXPECT_FLOAT_EQ(mx.volumenes[2], float(c.hasta * c.hasta)); });
    }
}

TEST(MezclaPlato, CueYLadoVanAlMezclador) {
    MotorPrueba m;
    Deck& d = m->deck(3);
    d.ponerCueAuriculares(true);
    d.ponerAsignacion(AsignacionCrossfader::centro);
    d.ponerVolumen(0.5);
    MezcladorRT& mx = m->mezclador();
    mx.candado.con([&] {
        EXPECT_TRUE(mx.cueActivo[3]);
        EXPECT_EQ(mx.asignacion[3], AsignacionCrossfader::centro);
        EXPECT_FLOAT_EQ(mx.volumenes[3], 0.25f);
    });

    // Not a number: ignored, nothing published.
    Avisos avisos(d.mezcla());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    d.ponerVolumen(nan);
    d.ponerFiltro(nan);
    d.ponerBajos(nan);
    // Infinity is refused in the same way as NaN.
    d.ponerPan(std::numeric_limits<double>::infinity());
    EXPECT_EQ(avisos.n, 0);
    EXPECT_EQ(d.volumen(), 0.5);
}

TEST(MezclaPlato, SinDeckSoloPublica) {
    // With no deck to pass values on to, a setter still stores and signals: five calls, five
    // signals.
    MezclaPlato tira;
    Avisos avisos(tira);
    tira.ponerGananciaDB(3);
    tira.ponerFiltro(0.5);
    tira.ponerVolumen(0.1);
    tira.ponerCueAuriculares(true);
    tira.ponerAsignacion(AsignacionCrossfader::derecha);
    EXPECT_EQ(avisos.n, 5);
    EXPECT_EQ(tira.volumen(), 0.1);
}

} // namespace
} // namespace tarvela
