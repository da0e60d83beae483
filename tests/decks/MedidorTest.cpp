/*
 * Counts the change signals of the meter: the recorded time signals when its whole second changes,
 * the limiter flag on each assignment, and the master level not at all, though its value is
 * stored.
 */
#include "decks/Medidor.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(Medidor, GrabadoAvisaUnaVezPorSegundo) {
    struct Paso {
        double valor;
        int avisos; // notifications of this assignment
    };
    const Paso pasos[] = {
        {0.5, 0}, {0.99, 0}, {1.0, 1}, {4.2, 1}, {4.9, 0}, {5.0, 1},
        {5.0, 0}, {5.7, 0},  {3.1, 1}, {3.9, 0}, {0.2, 1}, {0.0, 0},
    };
    Medidor m;
    int avisos = 0;
    QObject::connect(&m, &Medidor::cambio, [&] { ++avisos; });
    // Going back counts too: 5.7 to 3.1 signals, while 5.0 to 5.7 stays within the same second and
    // does not.
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.valor);
        const int antes = avisos;
        m.ponerGrabado(p.valor);
        EXPECT_EQ(m.grabado(), p.valor);
        EXPECT_EQ(avisos - antes, p.avisos);
    }
}

TEST(Medidor, LimitandoAvisaEnCadaAsignacionYMaestroNunca) {
    Medidor m;
    int avisos = 0;
    QObject::connect(&m, &Medidor::cambio, [&] { ++avisos; });
    m.ponerLimitando(true);
    m.ponerLimitando(true);
    m.ponerMaestro(0.7f);
    EXPECT_EQ(avisos, 2);
    EXPECT_FLOAT_EQ(m.maestro(), 0.7f);
}

} // namespace
} // namespace tarvela
