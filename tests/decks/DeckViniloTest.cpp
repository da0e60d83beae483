#include "decks/Deck.h"

#include "decks/Motor.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

constexpr double exacto = 1e-9;
constexpr double paso = 1.0 / 60;

struct Vinilo : ::testing::Test {
    Vinilo() { pruebas::sinKits(m); }
    Deck& cargar(double segundos = 90) { return pruebas::cargarConTempo(m, 0, 120, segundos); }
    bool rtToca(Deck& d) {
        return d.rt().candado.con([&] { return d.rt().tocando; });
    }
    bool rtReverse(Deck& d) {
        return d.rt().candado.con([&] { return d.rt().reverse; });
    }
    MotorPrueba m;
};

TEST_F(Vinilo, ReverseYCensor) {
    Deck& d = cargar();
    d.buscar(60);
    d.reproducir();
    m.segundos(1);
    d.alternarReverse();
    EXPECT_TRUE(d.reverse());
    EXPECT_TRUE(rtReverse(d));
    m.segundos(1);
    EXPECT_NEAR(d.posicionAhora(), 60, exacto);
    d.alternarReverse();
    EXPECT_FALSE(rtReverse(d));
    m.segundos(1);
    EXPECT_NEAR(d.posicionAhora(), 61, exacto) << "twice is forward again";

    // Held for two seconds at 1:01 it plays backwards, then resumes at 1:03 going forward.
    d.censor(true);
    EXPECT_FALSE(d.reverse()) << "the deck's own setting does not change";
    m.segundos(2);
    EXPECT_NEAR(d.posicionAhora(), 59, exacto);
    d.censor(false);
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 63 + paso, exacto);
    EXPECT_FALSE(rtReverse(d));
    EXPECT_TRUE(d.tocando());

    // With reverse on before, the release keeps playing in reverse.
    d.alternarReverse();
    d.censor(true);
    m.segundos(1);
    d.censor(false);
    EXPECT_TRUE(rtReverse(d));
    m.paso();
    const double antes = d.posicionAhora();
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), antes - paso, exacto);
}

TEST_F(Vinilo, FrenoYGiros) {
    Deck& d = cargar();
    // On a stopped deck the three do nothing.
    d.brake();
    d.backspin();
    d.forwardspin();
    m.paso();
    EXPECT_FALSE(d.tocando());
    EXPECT_EQ(d.posicionAhora(), 0);

    d.buscar(10);
    d.reproducir();
    m.paso();
    d.brake();
    m.segundos(1.15);
    EXPECT_TRUE(d.tocando()) << "the brake runs 1.2 s";
    EXPECT_TRUE(rtToca(d));
    m.segundos(0.1);
    EXPECT_FALSE(d.tocando());
    EXPECT_NEAR(d.posicionAhora(), 10 + paso + 0.6, 0.001) << "a linear ramp covers half its time";
    d.reproducir();
    const double parada = d.posicionAhora();
    m.segundos(1);
    EXPECT_NEAR(d.posicionAhora(), parada + 1, exacto) << "playing again starts normally";

    // Backwards at three times the rate, dying away to a stop.
    const double desde = d.posicionAhora();
    d.backspin();
    m.segundos(2);
    EXPECT_FALSE(d.tocando());
    EXPECT_NEAR(d.posicionAhora(), desde - 49167.0 / 44100, 0.01);

    // Forward spin: a burst that eases back to normal speed.
    d.reproducir();
    const double inicio = d.posicionAhora();
    d.forwardspin();
    m.segundos(3);
    EXPECT_TRUE(d.tocando());
    EXPECT_GT(d.posicionAhora(), inicio + 3.5);
    const double luego = d.posicionAhora();
    m.segundos(1);
    EXPECT_NEAR(d.posicionAhora(), luego + 1, exacto);
}

TEST_F(Vinilo, Scratch) {
    Deck& d = m->deck(0);
    d.empezarScratch();
    EXPECT_FALSE(d.rt().candado.con([&] { return d.rt().scratch; })) << "no track";

    cargar();
    d.buscar(5);
    m.paso();
    d.empezarScratch();
    m.paso();
    EXPECT_NEAR(d.posicionAhora(), 5, exacto) << "held still until the first move";
    d.moverScratch(2);
    m.segundos(1);
    d.terminarScratch();
    m.paso();
    EXPECT_FALSE(d.tocando());
    const double movida = d.posicionAhora();
    // The platter reaches 2× speed with a lag of 250 frames.
    EXPECT_NEAR(movida, 5 + 2 - 2 * 250.0 / 44100, 0.001);
    m.segundos(1);
    EXPECT_EQ(d.posicionAhora(), movida) << "a scratch on a stopped deck leaves it stopped";

    // With slip mode on, a scratch on a playing deck ends where the track would have been.
    d.ponerSlip(true);
    d.buscar(20);
    d.reproducir();
    m.paso();
    d.empezarScratch();
    d.moverScratch(-1);
    m.segundos(0.5);
    d.terminarScratch();
    m.paso();
    EXPECT_TRUE(d.tocando());
    EXPECT_NEAR(d.posicionAhora(), 20 + 0.5 + 2 * paso, exacto);

    const std::pair<double, double> limites[] = {
        {20, 12}, {-20, -12}, {3, 3}, {std::numeric_limits<double>::quiet_NaN(), 3}};
    for (const auto& [v, esperada] : limites) {
        d.moverScratch(v);
        EXPECT_EQ(d.rt().candado.con([&] { return d.rt().velScratch.valor(); }), esperada) << v;
    }
}

} // namespace
} // namespace tarvela
