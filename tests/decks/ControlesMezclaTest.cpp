/*
 * Checks what an assignment to the mix controls does: it publishes a value, sends the cambio
 * signal and, with an engine behind the controls, may write the real-time mixer. The first test
 * overwrites the mixer with marks and then sets a single control, so a field left alone still
 * shows its mark. The second goes through the engine's own setters, and the third uses controls
 * that have no engine. Mixer fields are written and read inside candado.con.
 */
#include "decks/ControlesMezcla.h"

#include "audio/MezcladorRT.h"
#include "decks/Motor.h"
#include "soporte/MotorPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

// Non-finite input: the rows that use it expect neither a mixer write nor a signal.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The mixer fields the controls write, set to marks no control would write.
void marcar(MezcladorRT& m) {
    m.candado.con([&] {
        m.crossfader = 0.123;
        m.volumenes = {0.5f, 0.5f, 0.5f, 0.5f};
        m.maestro = 0.111f;
        m.cueMezcla = 0.222f;
        m.cueVolumen = 0.333f;
    });
}

TEST(ControlesMezcla, ReglasDeEscritura) {
    using Poner = void (ControlesMezcla::*)(double);
    struct Caso {
        const char* nombre;
        Poner poner;
        double valor;
        // The mixer after the assignment, from the marks.
        double crossfader;
        // Compared with volumenes[0] only. Moving the crossfader to -0.5 recomputes it, so the
        // mark of 0.5 becomes 0.7225, which is 0.85 squared.
        float volumen;
        float maestro, cueMezcla, cueVolumen;
    };
    const Caso casos[] = {
        // The crossfader acts only on a change, and then through the volumes.
        {"crossfader igual", &ControlesMezcla::ponerCrossfader, 0, 0.123, 0.5f, 0.111f, 0.222f,
         0.333f},
        {"crossfader nuevo", &ControlesMezcla::ponerCrossfader, -0.5, -0.5, 0.7225f, 0.111f, 0.222f,
         0.333f},
        {"crossfader no finito", &ControlesMezcla::ponerCrossfader, nan, 0.123, 0.5f, 0.111f,
         0.222f, 0.333f},
        // The others write the mixer on every assignment, also of the same value.
        {"maestro igual", &ControlesMezcla::ponerMaestro, 0.9, 0.123, 0.5f, 0.9f, 0.222f, 0.333f},
        {"maestro nuevo", &ControlesMezcla::ponerMaestro, 0.5, 0.123, 0.5f, 0.5f, 0.222f, 0.333f},
        {"maestro no finito", &ControlesMezcla::ponerMaestro, nan, 0.123, 0.5f, 0.111f, 0.222f,
         0.333f},
        {"cueMezcla igual", &ControlesMezcla::ponerCueMezcla, 0, 0.123, 0.5f, 0.111f, 0.0f, 0.333f},
        {"cueVolumen igual", &ControlesMezcla::ponerCueVolumen, 0.8, 0.123, 0.5f, 0.111f, 0.222f,
         0.8f},
        // The video crossfader only publishes.
        {"crossfaderVideo", &ControlesMezcla::ponerCrossfaderVideo, 0.7, 0.123, 0.5f, 0.111f,
         0.222f, 0.333f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh engine for each row, so that the igual rows assign the value the control starts
        // with.
        MotorPrueba m;
        ControlesMezcla& controles = m->controles();
        MezcladorRT& mx = m->mezclador();
        marcar(mx);
        int avisos = 0;
        QObject::connect(&controles, &ControlesMezcla::cambio, [&] { ++avisos; });
        (controles.*c.poner)(c.valor);
        // Setting the crossfader to the 0 it already has leaves the mixer alone but still signals
        // once; only nan gives no signal.
        EXPECT_EQ(avisos, std::isfinite(c.valor) ? 1 : 0);
        mx.candado.con([&] {
            EXPECT_EQ(mx.crossfader, c.crossfader);
            EXPECT_FLOAT_EQ(mx.volumenes[0], c.volumen);
            EXPECT_FLOAT_EQ(mx.maestro, c.maestro);
            EXPECT_FLOAT_EQ(mx.cueMezcla, c.cueMezcla);
            EXPECT_FLOAT_EQ(mx.cueVolumen, c.cueVolumen);
        });
    }
}

TEST(ControlesMezcla, ElMotorLasReenvia) {
    MotorPrueba m;
    // Where the table above has an igual row, the value here differs from it, so a setter that
    // forwarded nothing would be noticed.
    m->ponerCrossfader(1);
    m->ponerCrossfaderVideo(-1);
    m->ponerMaestro(0.4);
    m->ponerCueMezcla(0.6);
    m->ponerCueVolumen(0.2);
    const ControlesMezcla& c = m->controles();
    EXPECT_EQ(c.crossfader(), 1);
    EXPECT_EQ(m->crossfader(), 1);
    EXPECT_EQ(c.crossfaderVideo(), -1);
    EXPECT_EQ(c.maestro(), 0.4);
    EXPECT_EQ(c.cueMezcla(), 0.6);
    EXPECT_EQ(c.cueVolumen(), 0.2);
    MezcladorRT& mx = m->mezclador();
    mx.candado.con([&] {
        EXPECT_EQ(mx.crossfader, 1);
        EXPECT_FLOAT_EQ(mx.maestro, 0.4f);
    });
}

TEST(ControlesMezcla, SinMotorSoloPublican) {
    ControlesMezcla c;
    int avisos = 0;
    QObject::connect(&c, &ControlesMezcla::cambio, [&] { ++avisos; });
    c.ponerCrossfader(0.5);
    c.ponerCrossfader(0.5);
    c.ponerMaestro(0.3);
    c.ponerCueMezcla(0.3);
    c.ponerCueVolumen(0.3);
    c.ponerCrossfaderVideo(0.3);
    // Six calls, six signals: the repeated 0.5 counts as well, since the signal needs neither a
    // change nor an engine.
    EXPECT_EQ(avisos, 6);
    EXPECT_EQ(c.crossfader(), 0.5);
    EXPECT_EQ(c.motor(), nullptr);
}

} // namespace
} // namespace tarvela
