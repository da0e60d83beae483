#include "plataforma/RitmoFlujo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double f = 44100;
constexpr int bloque = 512;

// What a run of callbacks saw: the call at which the stream was found running away (-1:
// never), how many window checks, and how far ahead of the clock the audio handed over ran
// at most once paced.
struct Visto {
    int desbocadoEn = -1;
    int revisiones = 0;
    int sinEspera = 0;
    double adelantoMaximo = 0;
};

// `llamadas` callbacks; `siguiente(i, t)` gives the clock at the next call when nothing
// waits; a wait asked for moves the clock to its end, as the callback's sleep would.
template <typename F> Visto correr(RitmoFlujo& r, int llamadas, F siguiente, double t = 100) {
    Visto v;
    double inicio = -1, entregado = 0;
    for (int i = 0; i < llamadas; ++i) {
        const auto paso = r.alLlamar(bloque, t);
        if (paso.recienDesbocado) {
            EXPECT_EQ(v.desbocadoEn, -1) << "said twice";
            v.desbocadoEn = i;
            inicio = t;
        }
        if (paso.revisar) ++v.revisiones;
        if (paso.esperarHasta > 0) {
            EXPECT_GT(paso.esperarHasta, t);
            t = paso.esperarHasta;
        } else {
            ++v.sinEspera;
        }
        if (inicio >= 0) {
            entregado += bloque / f;
            v.adelantoMaximo = std::max(v.adelantoMaximo, inicio + entregado - t);
        }
        t = siguiente(i, t);
    }
    return v;
}

TEST(RitmoFlujo, UnaTarjetaNuncaSeTomaPorDesbocada) {
    struct Caso {
        const char* que;
        double llenado; // seconds the card takes at once at its start
        double velocidad; // pace after that, in times real time
    };
    const Caso casos[] = {
        {"al ritmo", 0, 1},
        {"llena un cuarto de segundo al empezar", 0.25, 1},
        {"llena un segundo entero al empezar", 1.0, 1},
        {"cuatro veces más rápida", 0, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        RitmoFlujo r(f);
        double dado = 0;
        const Visto v = correr(r, 3000, [&](int, double t) {
            dado += bloque / f;
            return dado <= c.llenado ? t : t + bloque / f / c.velocidad;
        });
        EXPECT_EQ(v.desbocadoEn, -1);
        EXPECT_EQ(v.revisiones, 0);
        EXPECT_FALSE(r.desbocado());
    }
}

// ALSA's null device: every call at once. Found after one window of audio, then paced: the
// audio never runs more than the allowance (and one block) ahead of the clock.
TEST(RitmoFlujo, UnDispositivoQueNoEsperaSeDetectaYSeAcompasa) {
    RitmoFlujo r(f);
    const Visto v = correr(r, 2000, [](int, double t) { return t + 1e-6; });
    const int ventana = int(RitmoFlujo::ventana * f / bloque + 0.999);
    EXPECT_EQ(v.desbocadoEn, ventana - 1);
    EXPECT_TRUE(r.desbocado());
    EXPECT_LE(v.adelantoMaximo, RitmoFlujo::adelanto + bloque / f + 1e-9);
    EXPECT_EQ(v.revisiones, (2000 - ventana) / ventana);

    // A new start is paced from its first call and never announced again.
    r.reiniciar();
    const Visto w = correr(r, 1000, [](int, double t) { return t + 1e-6; }, 500);
    EXPECT_EQ(w.desbocadoEn, -1);
    EXPECT_TRUE(r.desbocado());
    EXPECT_LE(w.sinEspera, int(RitmoFlujo::adelanto * f / bloque) + 1);
}

// A paced stream held up for seconds (the machine busy) starts its pace over instead of
// handing over the missed audio in one burst.
TEST(RitmoFlujo, TrasUnaParadaNoRecuperaDeGolpe) {
    RitmoFlujo r(f);
    double t = 0;
    for (int i = 0; i < 400; ++i) {
        const auto p = r.alLlamar(bloque, t);
        t = std::max(t, p.esperarHasta) + 1e-6;
    }
    ASSERT_TRUE(r.desbocado());
    t += 3.0;
    int sinEspera = 0;
    for (int i = 0; i < 100; ++i) {
        const auto p = r.alLlamar(bloque, t);
        if (p.esperarHasta == 0) ++sinEspera;
        t = std::max(t, p.esperarHasta) + 1e-6;
    }
    // Only what fits in the allowance goes without a wait.
    EXPECT_LE(sinEspera, int(RitmoFlujo::adelanto * f / bloque) + 2);
}

} // namespace
} // namespace tarvela
