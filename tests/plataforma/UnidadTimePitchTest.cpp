#include "plataforma/UnidadTimePitch.h"

#include "audio/HiloRT.h"
#include "soporte/ContadorRT.h"
#include "soporte/Espectro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double frec = 44100;

// An input that counts what the unit pulls: a sine, or a 10 ms tone burst every half second.
struct Generador {
    int64_t pos = 0;
    double hz = 440;
    bool rafagas = false;

    float valor(int64_t i) const {
        const double t = static_cast<double>(rafagas ? i % 22050 : i);
        if (rafagas && t >= 441) return 0;
        const double envolvente = rafagas ? std::sin(M_PI * t / 441) : 1;
        return static_cast<float>(0.5 * envolvente * std::sin(2 * M_PI * hz * t / frec));
    }
    static void entrada(void* c, float* l, float* r, int n) {
        auto* g = static_cast<Generador*>(c);
        for (int i = 0; i < n; ++i) {
            l[i] = g->valor(g->pos);
            r[i] = -l[i];
            ++g->pos;
        }
    }
};

std::vector<float> renderizar(UnidadTimePitch& u, int frames, int bloque = 512) {
    std::vector<float> l(frames), r(frames);
    for (int i = 0; i < frames; i += bloque)
        EXPECT_TRUE(u.renderizar(&l[i], &r[i], std::min(bloque, frames - i)));
    return l;
}

TEST(UnidadTimePitch, DesplazaElTonoSinCambiarLaVelocidad) {
    struct Caso {
        float cents;
        double esperado; // factor of the pitch
    };
    const Caso casos[] = {{0, 1},       {700, std::exp2(7.0 / 12)},
                          {-1200, 0.5}, {-34.3f, std::exp2(-34.3 / 1200)},
                          {2400, 4},    {3000, 4}, // held at ±2400
                          {-2400, 0.25}};
    for (const Caso& c : casos) {
        Generador g;
        g.hz = c.esperado < 1 ? 880 : 330;
        auto u = UnidadTimePitch::crear(frec, &Generador::entrada, &g);
        ASSERT_TRUE(u);
        u->ponerCents(c.cents);
        u->reiniciar();
        renderizar(*u, 16384);
        const auto salida = renderizar(*u, 32768);
        const double hz = pruebas::frecuenciaDominante(salida.data(), salida.size(), frec);
        EXPECT_NEAR(hz / (g.hz * c.esperado), 1.0, 0.004) << c.cents;
        // The speed is untouched: what is pulled only runs ahead by the chain's lookahead.
        EXPECT_GE(g.pos, 16384 + 32768) << c.cents;
        EXPECT_LE(g.pos, 16384 + 32768 + 8192) << c.cents;
    }
}

// After a reset output frame k carries input frame k: the energy centre of a short tone
// burst stays in place, to the frame at 0 cents and within about a millisecond over the
// range of key lock (±16 % of tempo).
TEST(UnidadTimePitch, SalidaAlineadaConLaEntrada) {
    struct Caso {
        float cents;
        double tolerancia;
    };
    for (const Caso& c : {Caso{0, 1}, Caso{-34.3f, 48}, Caso{133, 48}, Caso{-257, 48}}) {
        Generador g;
        g.rafagas = true;
        auto u = UnidadTimePitch::crear(frec, &Generador::entrada, &g);
        u->ponerCents(c.cents);
        u->reiniciar();
        const auto salida = renderizar(*u, 44100 * 3);
        double desvio = 0;
        for (int rafaga = 1; rafaga <= 4; ++rafaga) {
            double m = 0, w = 0, mi = 0, wi = 0;
            for (int i = rafaga * 22050 - 6000; i < rafaga * 22050 + 6000; ++i) {
                const double y = salida[i], x = g.valor(i);
                m += y * y * i;
                w += y * y;
                mi += x * x * i;
                wi += x * x;
            }
            desvio += (m / w - mi / wi) / 4;
        }
        EXPECT_LE(std::fabs(desvio), c.tolerancia) << c.cents;
    }
    Generador g;
    EXPECT_EQ(UnidadTimePitch::crear(frec, &Generador::entrada, &g)->latencia(), 0);
}

// The render path never allocates or blocks, whatever the shift does block after block.
TEST(UnidadTimePitch, NoAsignaMemoriaAlCambiarElTono) {
    Generador g;
    auto u = UnidadTimePitch::crear(frec, &Generador::entrada, &g);
    std::vector<float> l(8192), r(8192);
    u->renderizar(l.data(), r.data(), 512);
    pruebas::reiniciarConteoRT();
    {
        MarcaHiloRT rt;
        uint32_t azar = 7;
        for (int b = 0; b < 2000; ++b) {
            azar = azar * 1664525u + 1013904223u;
            const float cents = static_cast<float>(azar >> 8) / 16777216.0f * 4800 - 2400;
            u->ponerCents(b % 3 == 0 ? cents : -1200 * std::log2(1 + 0.08f * (b % 17) / 17));
            if (b % 97 == 0) u->reiniciar();
            const int n = b % 50 == 0 ? 8192 : 64 + (b % 7) * 100;
            u->renderizar(l.data(), r.data(), n);
        }
    }
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);
}

} // namespace
} // namespace tarvela
