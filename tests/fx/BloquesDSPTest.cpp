/*
 * Checks the small signal blocks behind the effects: delay line, tape, noise source, filter,
 * reverb, pitch shifter and all-pass chain. Each test builds its block directly, feeds it ramps,
 * impulses, constants or a sine one frame at a time, and compares the output with values worked
 * out by hand. Impulses expose delays and gains, ramps show which frame was read, and constants
 * show whether a gain drifts. The blocks keep state between calls, so the order of writes, reads
 * and clearings within a test is part of what it checks. No block is shared between tests.
 */
#include "fx/FXAzar.h"
#include "fx/FXCadenaPasatodo.h"
#include "fx/FXCinta.h"
#include "fx/FXLinea.h"
#include "fx/FXReverb.h"
#include "fx/FXSVF.h"
#include "fx/FXTranspositor.h"

#include "audio/HiloRT.h"
#include "soporte/ContadorRT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// The length is the smallest power of two, at least 16, that holds the request plus 8 spare
// frames. 4088 + 8 = 4096 fits exactly, while 4089 + 8 = 4097 has to double to 8192.
TEST(FXLinea, LongitudPotenciaDeDosConMargen) {
    struct Caso {
        int muestras, longitud;
    } casos[] = {{2646, 4096}, {8, 16}, {0, 16}, {70560, 131072}, {4088, 4096}, {4089, 8192}};
    for (const auto& c : casos) {
        FXLinea l(c.muestras);
        EXPECT_EQ(l.longitud(), c.longitud) << c.muestras;
        EXPECT_EQ(l.maximo(), static_cast<float>(c.longitud - 8)) << c.muestras;
    }
}

TEST(FXLinea, LecturaLinealYCubica) {
    FXLinea l(8);
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        l.escribir(x);
    // Delay 1 is the newest frame, so after 1, 2, 3, 4 a delay of 3.25 lies between 2 and 1: 0.75
    // * 2 + 0.25 * 1 = 1.75. Shorter delays and NAN read as 1, and 100 is held at the maximum of
    // 8, a slot still silent.
    struct Caso {
        float d, lineal;
    } casos[] = {{1, 4}, {1.5f, 3.5f}, {0.2f, 4}, {2, 3},  {3.25f, 1.75f},
                 {4, 1}, {5, 0},       {100, 0},  {NAN, 4}};
    for (const auto& c : casos)
        EXPECT_FLOAT_EQ(l.leer(c.d), c.lineal) << c.d;
    // The cubic read also needs the frame one newer than the delay, so its shortest delay is 2
    // rather than 1.
    EXPECT_FLOAT_EQ(l.leerH(2), 3);
    EXPECT_FLOAT_EQ(l.leerH(0.5f), 3); // held at 2
    EXPECT_FLOAT_EQ(l.leerH(3), 2);
    // Hermite through a straight line is the line itself.
    EXPECT_FLOAT_EQ(l.leerH(2.5f), 2.5f);
    l.limpiar();
    EXPECT_EQ(l.leer(1), 0);
    l.escribir(7);
    EXPECT_EQ(l.leer(1), 7); // the write index survived limpiar
    // Written again after a clearing: cleared again.
    l.limpiar();
    EXPECT_EQ(l.leer(1), 0);
}

TEST(FXLinea, RetardoMasLargoQueLaMemoriaLeeElMasAntiguo) {
    FXLinea l(8); // 16 slots, maximo 8
    // 40 writes wrap the 16 slots more than twice. Delay 8 then means 40 - 7 = 33, and longer
    // delays stay there instead of wrapping round to newer frames.
    for (int i = 1; i <= 40; ++i)
        l.escribir(static_cast<float>(i));
    EXPECT_EQ(l.leer(8), 33);
    EXPECT_EQ(l.leer(1000), 33);
}

TEST(FXCinta, TamanoYLecturaVacia) {
    FXCinta c(44100, 10);
    EXPECT_EQ(c.tam, 524288);
    EXPECT_EQ(c.maxRetardo, 522240);
    const auto m = c.leer();
    EXPECT_EQ(m.l, 0);
    EXPECT_EQ(m.r, 0);
    // 5.9 s is 260190 frames, which fit in 262144; the 2048 frames held back come off afterwards,
    // leaving 260096 readable.
    FXCinta t(44100, 5.9);
    EXPECT_EQ(t.tam, 262144);
    EXPECT_EQ(t.maxRetardo, 260096);
    // About 44 frames are asked for, so 1024 is a floor on the size and not the next power of two.
    EXPECT_EQ(FXCinta(44100, 0.001).tam, 1024);
}

// At delay 0 the head stands on the next frame to be written, so each frame must be written before
// it is read. Both then advance by one and the delay stays 0.
TEST(FXCinta, CabezaEnRetardoCeroDevuelveLoEscrito) {
    FXCinta c(44100, 1);
    for (int i = 0; i < 100; ++i) {
        c.escribir(static_cast<float>(i), static_cast<float>(-i));
        const auto m = c.leer();
        ASSERT_EQ(m.l, i);
        ASSERT_EQ(m.r, -i);
    }
    EXPECT_EQ(c.retardo(), 0);
}

TEST(FXCinta, MuestraInterpolaYSeLimitaALoGuardado) {
    FXCinta c(1000, 3); // below the minimum size: 4096 frames, 2048 readable
    ASSERT_EQ(c.tam, 4096);
    for (int i = 0; i < 5000; ++i)
        c.escribir(static_cast<float>(i), 0);
    // Positions are absolute frame numbers, not delays. The newest frame is 4999 and the oldest
    // readable one 4999 - 2048 = 2951; positions outside that range are held at its ends.
    struct Caso {
        double x;
        float l;
    } casos[] = {{4000.25, 4000.25f}, {4999, 4999}, {6000, 4999}, {-10, 2951}, {2951, 2951}};
    for (const auto& k : casos)
        EXPECT_FLOAT_EQ(c.muestra(k.x).l, k.l) << k.x;
}

TEST(FXCinta, SaltoConFundidoYVelocidades) {
    FXCinta c(44100, 1);
    for (int i = 0; i < 1000; ++i)
        c.escribir(static_cast<float>(i), 0);
    c.saltar(0); // head at the next frame to be written, crossfading from frame 0
    // The second jump turns the current head, at 1000, into the old one that fades out; the new
    // head starts at 1000 - 500 = 500 and moves two frames per read.
    c.saltar(500, 2);
    EXPECT_EQ(c.pos, 500);
    EXPECT_EQ(c.vel, 2);
    EXPECT_EQ(c.posV, 1000);
    EXPECT_EQ(c.fundido, 1);
    c.escribir(1000, 0);
    auto m = c.leer(); // all old head
    EXPECT_FLOAT_EQ(m.l, 1000);
    EXPECT_EQ(c.pos, 502);
    EXPECT_EQ(c.posV, 1001);
    // The old head's weight falls by 1/220.5 per read and reaches 0 on the 221st read.
    for (int i = 1; i < 220; ++i)
        c.leer();
    EXPECT_GT(c.fundido, 0);
    EXPECT_NEAR(c.fundido, 1 - 220 / 220.5, 1e-4);
    c.leer();
    EXPECT_EQ(c.fundido, 0);
    const double antes = c.posV;
    m = c.leer();
    EXPECT_EQ(c.posV, antes); // no old head any more
    // This is the 222nd read, so the new head has already advanced 221 times: 500 + 442 = 942, now
    // heard alone.
    EXPECT_FLOAT_EQ(m.l, 500 + 2 * 221);
}

TEST(FXCinta, IrASoloSaltaSiHaceFalta) {
    FXCinta c(44100, 1);
    for (int i = 0; i < 100; ++i)
        c.escribir(1, 1);
    c.irA(50);
    EXPECT_EQ(c.fundido, 1);
    // Ten reads bring the fade below 1. A needless jump would put it back to 1, which is how the
    // checks below tell whether irA jumped.
    for (int i = 0; i < 10; ++i) {
        c.escribir(1, 1);
        c.leer();
    }
    const float f = c.fundido;
    c.irA(50); // already there at speed 1
    EXPECT_EQ(c.fundido, f);
    // A difference of 0.4 frames from the current delay is tolerated and 0.6 is not, so tiny
    // changes of delay don't restart the crossfade.
    c.irA(50.4);
    EXPECT_EQ(c.fundido, f);
    c.irA(50.6);
    EXPECT_EQ(c.fundido, 1);
    // Takes the fade below 1 again, otherwise the last jump would hide whether the next one
    // happens.
    c.leer();
    c.vel = 0.5;
    c.irA(c.retardo()); // in place but at another speed
    EXPECT_EQ(c.fundido, 1);
    EXPECT_EQ(c.vel, 1);
}

TEST(FXCinta, LimpiarSilenciaYTerminaElFundido) {
    FXCinta c(44100, 1);
    for (int i = 0; i < 100; ++i)
        c.escribir(1, 1);
    c.saltar(10);
    c.limpiar();
    EXPECT_EQ(c.fundido, 0);
    // The write position is kept, so absolute frame numbers go on from 100 after a clearing.
    EXPECT_EQ(c.w, 100);
    EXPECT_EQ(c.leer().l, 0);
    // Recorded again after a clearing: cleared again.
    c.escribir(1, 1);
    c.saltar(1);
    c.limpiar();
    EXPECT_EQ(c.leer().r, 0);
}

TEST(FXAzar, XorshiftConSemillaCeroComoUno) {
    // Xorshift can never leave a state of 0, so seed 0 has to be replaced; it gives the same
    // sequence as seed 1.
    FXAzar a(0), b(1), d;
    EXPECT_EQ(d.s, 0x9E3779B9u);
    EXPECT_EQ(a.sig(), 270369u);
    EXPECT_EQ(b.sig(), 270369u);
    for (int i = 0; i < 10000; ++i) {
        const float u = a.uni();
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 1);
        const float v = b.bip();
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 1);
    }
    FXAzar e(1);
    e.sig();
    const float u = e.uni();
    // The generator steps first and then scales the top 24 bits of the new state. A float holds 24
    // bits exactly, so the largest result is 1 - 2^-24 and rounding can't reach 1.
    EXPECT_EQ(u, static_cast<float>(e.s >> 8) * 0x1p-24f);
}

TEST(FXSVF, NuevoFiltroSoloDejaPasarElPasoAlto) {
    FXSVF f;
    for (float x : {1.0f, -0.5f, 0.25f}) {
        const auto s = f.paso(x);
        EXPECT_EQ(s.lp, 0);
        EXPECT_EQ(s.bp, 0);
        EXPECT_EQ(s.hp, x);
    }
}

TEST(FXSVF, AjustarLimitaFrecuenciaYQ) {
    // Limits are checked by comparing coefficients with those of a filter set to the limit itself:
    // 10 Hz below, 0.45 * 44100 = 19845 Hz above, and a Q of at least 0.3.
    struct Caso {
        float f, q, fEf, qEf;
    } casos[] = {{5, 0.1f, 10, 0.3f}, {30000, 1, 19845, 1}, {1000, 0.707f, 1000, 0.707f}};
    for (const auto& c : casos) {
        FXSVF a, b;
        a.ajustar(c.f, c.q, 44100);
        b.ajustar(c.fEf, c.qEf, 44100);
        EXPECT_EQ(a.k, b.k) << c.f;
        EXPECT_EQ(a.a1, b.a1) << c.f;
        EXPECT_EQ(a.a2, b.a2) << c.f;
        EXPECT_EQ(a.a3, b.a3) << c.f;
    }
}

// Steady-state responses: low-pass passes DC, high-pass removes it, the scaled band-pass
// has unity gain at its centre.
TEST(FXSVF, RespuestasEnRegimen) {
    FXSVF lp, hp;
    lp.ajustar(500, 0.707f, 44100);
    // Each call advances the filter's state, so the two outputs are measured on separate copies,
    // taken before any input.
    hp = lp;
    float ylp = 0, yhp = 0;
    for (int i = 0; i < 20000; ++i) {
        ylp = lp.lp(1);
        yhp = hp.hp(1);
    }
    EXPECT_NEAR(ylp, 1, 1e-5);
    EXPECT_NEAR(yhp, 0, 1e-5);
    FXSVF bp;
    bp.ajustar(1000, 4, 44100);
    float pico = 0;
    for (int i = 0; i < 44100; ++i) {
        const float y = bp.bp(std::sin(2 * std::numbers::pi * 1000 * i / 44100.0));
        // The first half second is skipped so that the filter's settling doesn't count towards the
        // peak.
        if (i > 22050) pico = std::max(pico, std::fabs(y));
    }
    EXPECT_NEAR(pico, 1, 0.01);
    bp.limpiar();
    EXPECT_EQ(bp.ic1, 0);
    EXPECT_EQ(bp.ic2, 0);
}

// An impulse reaches the left output through the shortest left comb and four all-passes
// (each inverts its first input, four times) and the right through the shortest right comb.
TEST(FXReverb, RespuestaAlImpulso) {
    FXReverb r(44100);
    std::vector<float> l(1200), d(1200);
    for (int i = 0; i < 1200; ++i) {
        const auto m = r.procesar(i == 0 ? 1.0f : 0.0f, 0);
        l[i] = m.l;
        d[i] = m.r;
    }
    for (int i = 0; i < 1116; ++i)
        ASSERT_EQ(l[i], 0) << i;
    EXPECT_FLOAT_EQ(l[1116], 0.015f);
    for (int i = 0; i < 1139; ++i)
        ASSERT_EQ(d[i], 0) << i;
    r.limpiar();
    // 3000 frames outlast the 1116 and 1139 frame combs, so a leftover of the impulse in them
    // would come out here.
    for (int i = 0; i < 3000; ++i) {
        const auto m = r.procesar(0, 0);
        ASSERT_EQ(m.l, 0);
        ASSERT_EQ(m.r, 0);
    }
}

TEST(FXReverb, LongitudesSegunLaFrecuenciaYAnchura) {
    // Lengths scale with the sample rate and are truncated: 1116 * 48000 / 44100 = 1214.7 becomes
    // 1214. At 10 Hz the result would be 0, so it is held at 1.
    EXPECT_EQ(FXReverb(48000).longitud(0), 1214);
    EXPECT_EQ(FXReverb(44100).longitud(8), 1139);
    EXPECT_EQ(FXReverb(44100).longitud(23), 248);
    EXPECT_EQ(FXReverb(10).longitud(19), 1);
    FXReverb r(44100);
    r.anchura = 0;
    for (int i = 0; i < 1117; ++i) {
        const auto m = r.procesar(i == 0 ? 1.0f : 0.0f, 0);
        ASSERT_EQ(m.l, m.r);
        if (i == 1116) {
            // With no width both sides carry the average. The right comb is still silent at frame
            // 1116, which leaves half of 0.015.
            EXPECT_FLOAT_EQ(m.l, 0.0075f);
        }
    }
}

TEST(FXTranspositor, RazonUnoEsUnRetardo) {
    FXTranspositor t(44100);
    EXPECT_EQ(t.ventana, 1984.5f);
    std::vector<float> y(1200);
    for (int i = 0; i < 1200; ++i)
        y[i] = t.procesar(i == 0 ? 1.0f : 0.0f, 0).l;
    // 995.25 frames, counting the frame just written as delay 1.
    for (int i = 0; i < 1200; ++i) {
        // The impulse has delay i + 1 at frame i, so 995.25 falls between frames 994 and 995, with
        // weights 0.75 and 0.25.
        const float esperado = i == 994 ? 0.75f : i == 995 ? 0.25f : 0.0f;
        ASSERT_EQ(y[i], esperado) << i;
    }
    EXPECT_EQ(t.fase, 0);
}

// The two taps' weights always sum to one, so a constant passes unchanged at any ratio.
TEST(FXTranspositor, ContinuaPasaACualquierRazon) {
    for (float razon : {0.5f, 0.75f, 1.5f, 2.0f}) {
        FXTranspositor t(44100);
        t.razon = razon;
        float maxErr = 0;
        for (int i = 0; i < 20000; ++i) {
            const auto m = t.procesar(1, -1);
            ASSERT_GE(t.fase, 0);
            ASSERT_LT(t.fase, 1);
            // By frame 3000 the whole window of 1984.5 frames holds the constant, so neither tap
            // still reads the initial silence.
            if (i > 3000) maxErr = std::max(maxErr, std::fabs(m.l - 1) + std::fabs(m.r + 1));
        }
        EXPECT_LT(maxErr, 1e-5) << razon;
        t.limpiar();
        EXPECT_EQ(t.fase, 0);
        EXPECT_EQ(t.procesar(0, 0).l, 0);
    }
}

TEST(FXCadenaPasatodo, Coeficiente) {
    // The coefficient crosses zero at a quarter of the sample rate, nears -1 towards low
    // frequencies and stops changing above 19845 Hz.
    EXPECT_NEAR(FXCadenaPasatodo::coef(11025, 44100), 0, 1e-6);
    EXPECT_EQ(FXCadenaPasatodo::coef(30000, 44100), FXCadenaPasatodo::coef(19845, 44100));
    EXPECT_LT(FXCadenaPasatodo::coef(200, 44100), -0.9f);
}

// With coefficient 0 every stage is a one-frame delay, which makes the stage count and
// the fed-back output visible.
TEST(FXCadenaPasatodo, EtapasYRealimentacion) {
    struct Caso {
        int capacidad, etapas;
        float realim;
        std::vector<std::pair<int, float>> salidas;
    } casos[] = {
        {4, 4, 0, {{4, 1}}},
        {4, 10, 0, {{4, 1}}},
        {16, 6, 0, {{6, 1}}},
        {4, 0, 0, {{0, 1}}},
        {4, 4, 0.5f, {{4, 1}, {9, 0.5f}, {14, 0.25f}, {19, 0.125f}}},
    };
    // Stages beyond the capacity are ignored, so 10 behave as 4, and 0 stages pass the input
    // straight through. Fed-back output enters one frame later, so four stages repeat every 5
    // frames: 4, 9, 14, 19.
    for (const auto& c : casos) {
        FXCadenaPasatodo k(c.capacidad);
        k.etapas = c.etapas;
        for (int i = 0; i < 20; ++i) {
            const float y = k.procesar(i == 0 ? 1.0f : 0.0f, 0, c.realim);
            float esperado = 0;
            for (const auto& [t, v] : c.salidas) {
                if (t == i) esperado = v;
            }
            ASSERT_EQ(y, esperado) << c.capacidad << "/" << c.etapas << " frame " << i;
        }
    }
    // The returned value is not limited; the fed-back one is.
    FXCadenaPasatodo k(2);
    // Without stages only the feedback path is left: an output of 3 is kept as 5/3, and 0.6 * 5/3
    // = 1 comes back on the next frame.
    k.etapas = 0;
    EXPECT_EQ(k.procesar(3, 0.3f, 0), 3);
    EXPECT_FLOAT_EQ(k.ultimo, 5.0f / 3);
    EXPECT_FLOAT_EQ(k.procesar(0, 0.3f, 0.6f), 1);
    k.limpiar();
    EXPECT_EQ(k.ultimo, 0);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
