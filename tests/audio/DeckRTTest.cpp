#include "audio/DeckRT.h"

#include "soporte/FuentePrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Frame k holds k (left) and -k (right), modulo 30000: integral positions read back exactly.
std::shared_ptr<const FuentePCM> rampa(int64_t frames) {
    return pruebas::fuentePrueba("rampa", frames, [](int64_t k) {
        const auto v = static_cast<int16_t>(k % 30000);
        return std::pair<int16_t, int16_t>{v, static_cast<int16_t>(-v)};
    });
}

// A deck with key lock off, so that every block is generated directly.
struct Plato {
    DeckRT d{1};
    explicit Plato(int64_t frames = 100000) {
        d.keyLock = false;
        if (frames > 0) d.cargar(rampa(frames));
    }
    // Runs frames one at a time until the predicate holds; returns how many it took.
    template <typename F> int64_t hasta(F condicion, int64_t limite = 400000) {
        int64_t k = 0;
        while (!condicion() && k < limite) {
            d.procesar(1);
            ++k;
        }
        return k;
    }
};

TEST(DeckRTComandos, Saltar) {
    Plato p;
    p.d.saltar(-5);
    EXPECT_EQ(p.d.pos, 0);
    p.d.saltar(500);
    EXPECT_EQ(p.d.pos, 500);
    for (double x : {nan, inf, -inf}) {
        p.d.saltar(x);
        p.d.saltar(x, true);
        EXPECT_EQ(p.d.pos, 500);
        EXPECT_FALSE(p.d.saltoDuro);
    }
    p.d.saltar(700, true);
    EXPECT_EQ(p.d.pos, 500);
    EXPECT_EQ(p.d.saltoDuro, 700);
    EXPECT_EQ(p.d.posEnSalida(), 700);
    EXPECT_EQ(p.d.posicionOida(), 700);
    p.d.procesar(64);
    EXPECT_FALSE(p.d.saltoDuro);
    EXPECT_EQ(p.d.pos, 700);

    Plato sin(0);
    sin.d.saltar(123, true);
    EXPECT_EQ(sin.d.pos, 123);

    // A soft jump while playing starts the crossfade of the two read heads.
    p.d.reproducir();
    p.d.procesar(10);
    p.d.saltar(3000);
    EXPECT_EQ(p.d.fadeRest, DeckRT::fadeLen);
    EXPECT_EQ(p.d.fadePos, 710);
}

TEST(DeckRTComandos, PonerLoop) {
    struct Caso {
        double ini, fin, pos;
        double loopIni, loopFin;
        std::optional<double> salto;
    };
    const Caso casos[] = {
        {100, 110, 0, 100, 132, {}},          {-10, 5000, 0, 0, 5000, {}},
        {1000, 1000, 0, 1000, 1032, {}}, // zero length
        {1000, 2000, 1999, 1000, 2000, {}},   {1000, 2000, 2000, 1000, 2000, 1000},
        {1000, 2000, 4500, 1000, 2000, 1500},
    };
    for (const Caso& c : casos) {
        Plato p;
        p.d.pos = c.pos;
        p.d.ponerLoop(c.ini, c.fin);
        EXPECT_TRUE(p.d.loopActivo);
        EXPECT_EQ(p.d.loopIni, c.loopIni) << c.ini;
        EXPECT_EQ(p.d.loopFin, c.loopFin) << c.fin;
        EXPECT_EQ(p.d.saltoDuro, c.salto) << c.pos;
    }
    Plato p;
    p.d.ponerLoop(10, nan);
    p.d.ponerLoop(inf, 100);
    EXPECT_FALSE(p.d.loopActivo);
    p.d.ponerLoop(10, 100);
    p.d.quitarLoop();
    EXPECT_FALSE(p.d.loopActivo);
}

TEST(DeckRTComandos, TransporteYSlip) {
    Plato p(5000);
    p.d.pos = 4999;
    p.d.reproducir();
    EXPECT_TRUE(p.d.tocando);
    EXPECT_EQ(p.d.pos, 0); // play at the end starts over

    p.d.tiempoFrenado = 0.01;
    p.d.pausar(true);
    EXPECT_FALSE(p.d.tocando);
    p.d.tiempoFrenado = 0.5;
    p.d.reproducir();
    p.d.pausar(true);
    EXPECT_TRUE(p.d.tocando);
    EXPECT_EQ(p.d.rampa, DeckRT::Rampa::frenado);

    Plato sin(0);
    sin.d.reproducir();
    EXPECT_FALSE(sin.d.tocando);
    sin.d.frenar(1);
    sin.d.backspin();
    sin.d.forwardspin();
    EXPECT_EQ(sin.d.rampa, DeckRT::Rampa::ninguna);

    Plato s;
    s.d.terminarSlip(); // nothing active: nothing happens
    EXPECT_FALSE(s.d.saltoDuro);
    s.d.iniciarSlip();
    EXPECT_FALSE(s.d.slipActivo); // slip switched off
    s.d.saltar(100);
    s.d.iniciarSlip(true);
    EXPECT_EQ(s.d.slipPos, 100);
    s.d.saltar(900);
    s.d.iniciarSlip(true);
    EXPECT_EQ(s.d.slipPos, 100); // the first excursion holds
    s.d.reproducir();
    s.d.procesar(512);
    EXPECT_EQ(s.d.slipPos, 612);
    s.d.terminarSlip();
    EXPECT_FALSE(s.d.slipActivo);
    EXPECT_EQ(s.d.saltoDuro, 612);
}

TEST(DeckRTComandos, ValoresYLecturas) {
    Plato p;
    p.d.pos = 321;
    EXPECT_EQ(p.d.posEnSalida(), 321); // no marks yet
    p.d.tempo = 1.25;
    p.d.tempo = nan;
    p.d.bend = inf;
    p.d.eqBajos = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(p.d.tempo, 1.25);
    EXPECT_EQ(p.d.bend, 0);
    EXPECT_EQ(p.d.eqBajos, 1.0f);

    p.d.pico = 0.7f;
    EXPECT_EQ(p.d.tomarPico(), 0.7f);
    EXPECT_EQ(p.d.tomarPico(), 0.0f);

    p.d.bpm = 120;
    p.d.primerBeat = 0.5;
    p.d.pos = 44100 * 2.5;
    EXPECT_DOUBLE_EQ(p.d.beatActual(), 4);

    EXPECT_FALSE(asignacionCrossfader(3));
    EXPECT_FALSE(asignacionCrossfader(-1));
    EXPECT_EQ(asignacionCrossfader(2), AsignacionCrossfader::derecha);
}

double relojPrueba = 0;

TEST(DeckRTComandos, PosicionOidaExtrapolaHastaUnDecimo) {
    Plato p;
    p.d.reloj = [] { return relojPrueba; };
    relojPrueba = 10;
    p.d.reproducir();
    for (int i = 0; i < 4; ++i)
        p.d.procesar(512);
    // The start of the last block: 1536 frames played.
    EXPECT_DOUBLE_EQ(p.d.posicionOida(), 1536);
    relojPrueba = 10.01;
    EXPECT_NEAR(p.d.posicionOida(), 1536 + 441, 1e-6);
    relojPrueba = 15;
    EXPECT_NEAR(p.d.posicionOida(), 1536 + 4410, 1e-6);
    p.d.latenciaSalida = 0.02;
    EXPECT_NEAR(p.d.posicionOida(), 1536 + 4410 - 882, 1e-6);
}

// A hard jump counts from when it is asked for: while the output has not reached it, the
// heard position is the target traced back at the deck's speed, so it moves on by exactly
// each block rendered, never back to the old place, and lands on target + time once heard.
TEST(DeckRTComandos, PosicionOidaCuentaElSaltoAntesDeOirlo) {
    Plato p;
    p.d.reloj = [] { return relojPrueba; };
    relojPrueba = 10;
    p.d.latenciaSalida = 0.02; // 882 frames
    p.d.reproducir();
    for (int i = 0; i < 4; ++i)
        p.d.procesar(512);
    EXPECT_NEAR(p.d.posicionOida(), 2048 - 512 - 882, 1e-6);
    p.d.saltar(20000, true);
    double antes = p.d.posicionOida();
    EXPECT_NEAR(antes, 20000 - 2048 + 654, 1e-6);
    for (int i = 0; i < 4; ++i) {
        p.d.procesar(512);
        EXPECT_NEAR(p.d.posicionOida(), antes + 512, 1e-6) << i;
        antes = p.d.posicionOida();
    }
    // Heard from output frame 2048 on: 2048 frames later, at 4096 - 512 - 882.
    EXPECT_NEAR(antes, 20000 + (4096 - 512 - 882 - 2048), 1e-6);
}

TEST(DeckRTGenerador, SinFuenteSilencioYContadores) {
    Plato p(0);
    p.d.procesar(300);
    EXPECT_EQ(p.d.generadas, 300);
    EXPECT_EQ(p.d.salidas, 300);
    EXPECT_EQ(p.d.velActual, 0);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(p.d.salidaL[i], 0);
}

TEST(DeckRTGenerador, VelocidadYSentido) {
    Plato p;
    p.d.tempo = 1.5;
    p.d.bend = -0.5;
    p.d.pos = 5000;
    p.d.reproducir();
    p.d.procesar(100);
    EXPECT_EQ(p.d.pos, 5100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p.d.salidaL[i], (5000 + i) / 32768.0f) << i;
    p.d.reverse = true;
    p.d.procesar(100);
    EXPECT_EQ(p.d.pos, 5000);
    EXPECT_EQ(p.d.velActual, -1);
    // Backwards into frame 0 holds the read head there and keeps playing.
    p.d.saltar(50, true);
    p.d.procesar(200);
    EXPECT_EQ(p.d.pos, 0);
    EXPECT_TRUE(p.d.tocando);
}

TEST(DeckRTGenerador, Rampas) {
    struct Caso {
        const char* nombre;
        void (*empezar)(DeckRT&);
        int64_t frames; // until the ramp is over
        bool tocando;   // after it
    };
    const Caso casos[] = {
        {"frenado minimo", [](DeckRT& d) { d.frenar(0); }, 2205, false},
        {"frenar 1.2", [](DeckRT& d) { d.frenar(1.2); }, 52920, false},
        {"pausa con frenado",
         [](DeckRT& d) {
             d.tiempoFrenado = 0.5;
             d.pausar();
         },
         22050, false},
        {"arranque 0.5",
         [](DeckRT& d) {
             d.pausar(false);
             d.tiempoArranque = 0.5;
             d.reproducir();
         },
         22050, true},
        // |3 × 0.99994^k| < 0.05 first at k = 68238.
        {"backspin", [](DeckRT& d) { d.backspin(); }, 68238, false},
        // |2 × 0.99992^k| < 0.01 first at k = 66227.
        {"forwardspin", [](DeckRT& d) { d.forwardspin(); }, 66227, true},
    };
    for (const Caso& c : casos) {
        Plato p(400000);
        p.d.pos = 200000;
        p.d.reproducir();
        p.d.procesar(64);
        c.empezar(p.d);
        const int64_t k = p.hasta([&] { return p.d.rampa == DeckRT::Rampa::ninguna; });
        EXPECT_NEAR(k, c.frames, 2) << c.nombre;
        EXPECT_EQ(p.d.tocando, c.tocando) << c.nombre;
        EXPECT_EQ(p.d.velRampa, 1) << c.nombre;
        EXPECT_EQ(p.d.tiempoFrenadoTemporal, 0) << c.nombre;
    }
    // A backspin that reaches frame 0 stops there.
    Plato p;
    p.d.pos = 3000;
    p.d.reproducir();
    p.d.backspin();
    p.hasta([&] { return !p.d.tocando; });
    EXPECT_EQ(p.d.pos, 0);
    EXPECT_EQ(p.d.rampa, DeckRT::Rampa::ninguna);
    // Reverse: a backspin runs backwards too, a forward spin backwards fast.
    Plato r;
    r.d.pos = 50000;
    r.d.reverse = true;
    r.d.reproducir();
    r.d.backspin();
    r.d.procesar(100);
    EXPECT_LT(r.d.velActual, -2.9);
    r.d.forwardspin();
    r.d.procesar(100);
    EXPECT_LT(r.d.velActual, -2.9);
}

TEST(DeckRTGenerador, Scratch) {
    Plato p(3000);
    p.d.pos = 1000;
    p.d.scratch = true;
    p.d.velScratch = 1;
    p.d.procesar(250);
    EXPECT_NEAR(p.d.velActual, 0.63, 0.005);
    // Past the end the read head holds at the last frame; the deck neither stops nor ends.
    p.d.reproducir();
    p.d.velScratch = 4;
    for (int i = 0; i < 20; ++i)
        p.d.procesar(512);
    EXPECT_EQ(p.d.pos, 2999);
    EXPECT_TRUE(p.d.tocando);
    EXPECT_FALSE(p.d.eventoFin);
}

TEST(DeckRTGenerador, VueltasDeLoop) {
    struct Caso {
        double desde, velocidad;
        double antes, despues; // read head just before and after the wrap
    };
    const Caso casos[] = {{1990, 1, 2000, 1000}, {1992, 3, 2001, 1001}, {1010, -1, 999, 1999}};
    for (const Caso& c : casos) {
        Plato p;
        p.d.pos = c.desde;
        p.d.tempo = std::fabs(c.velocidad);
        p.d.reverse = c.velocidad < 0;
        p.d.ponerLoop(1000, 2000);
        p.d.reproducir();
        double antes = p.d.pos;
        p.hasta([&] {
            const bool salto = std::fabs(p.d.pos - antes) > 10;
            if (!salto) antes = p.d.pos;
            return salto;
        });
        EXPECT_EQ(antes + c.velocidad, c.antes) << c.velocidad; // where the wrap was taken
        EXPECT_EQ(p.d.pos, c.despues) << c.velocidad;
        EXPECT_EQ(p.d.fadeRest, DeckRT::fadeLen) << c.velocidad;
    }
}

TEST(DeckRTGenerador, FinDePista) {
    Plato p(1000);
    p.d.pos = 500;
    p.d.reproducir();
    p.d.procesar(512);
    EXPECT_FALSE(p.d.tocando);
    EXPECT_TRUE(p.d.eventoFin);
    EXPECT_EQ(p.d.pos, 999); // the read head rests on the last frame
    EXPECT_EQ(p.d.salidaL[498], 998 / 32768.0f);
    EXPECT_EQ(p.d.salidaL[499], 0);
    p.d.eventoFin = false;
    p.d.procesar(512);
    EXPECT_FALSE(p.d.eventoFin); // raised once
}

// No command sequence reads outside the track: loops past the end, jumps far beyond it,
// negative seeks, zero-length loops.
TEST(DeckRTGenerador, NingunaLecturaFueraDeLaPista) {
    Plato p(5000);
    p.d.reproducir();
    p.d.ponerLoop(4990, 4990); // becomes 32 frames, reaching past the end
    p.d.saltar(4995, true);
    p.d.procesar(256);
    EXPECT_TRUE(p.d.eventoFin);
    EXPECT_LE(p.d.pos, 4999);
    p.d.ponerLoop(9000, 12000); // entirely past the end: silence, never a read outside
    p.d.saltar(9500, true);
    p.d.procesar(64); // the restart's tail
    p.d.tocando = true;
    p.d.procesar(512);
    for (int i = 192; i < 512; ++i)
        ASSERT_EQ(p.d.salidaL[i], 0) << i;
    EXPECT_EQ(p.d.pos, 4999); // forwards past the end is the end of the track
    p.d.reverse = true;
    p.d.tocando = true;
    p.d.procesar(8192); // backwards into the loop past the end, and round it
    EXPECT_TRUE(p.d.tocando);
    EXPECT_LT(p.d.pos, 12000);
    p.d.quitarLoop();
    p.d.saltar(1e12);
    p.d.procesar(256);
    p.d.saltar(-1e12, true);
    p.d.reverse = true;
    p.d.reproducir();
    p.d.procesar(256);
    EXPECT_EQ(p.d.pos, 0);
    p.d.scratch = true;
    p.d.velScratch = -1e9;
    p.d.procesar(256);
    EXPECT_EQ(p.d.pos, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(std::isfinite(p.d.salidaL[i]));
}

// Marks written while the deck plays trace every delivered frame back to its position.
TEST(DeckRTGenerador, HistorialDeSalida) {
    Plato p;
    p.d.tempo = 0.5;
    p.d.reproducir();
    p.d.procesar(1000);
    EXPECT_DOUBLE_EQ(p.d.posEnSalida(), 500);
    p.d.saltar(20000, true);
    p.d.procesar(100);
    EXPECT_DOUBLE_EQ(p.d.posEnSalida(), 20050);
    p.d.pausar(false);
    p.d.procesar(1000);
    EXPECT_DOUBLE_EQ(p.d.posEnSalida(), 20050);
}

} // namespace
} // namespace tarvela
