#include "fx/EfectoCrusher.h"
#include "fx/EfectoEco.h"
#include "fx/EfectoFlanger.h"
#include "fx/EfectoGate.h"
#include "fx/EfectoPhaser.h"
#include "fx/utilidadesFX.h"

#include "PruebaPaquete.h"
#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::encendido;
using pruebas::Estereo;
using pruebas::primeroNoCero;
using pruebas::rampa;
using pruebas::renderizar;
using pruebas::tramosIguales;

// An impulse on both channels at frame `rampa`, after the switch-on crossfade: the first
// echo comes exactly `floor(delay)` frames later and nothing sounds in between.
TEST(EfectoEco, RetardoSegunParametroYTempo) {
    struct Caso {
        double bpm;
        float parametro;
        int retardo;
    } casos[] = {
        {120, 0.5f, 11025}, {120, 0.0f, 2756},  {120, 1.0f, 22050}, {120, 0.2f, 5512},
        {120, 0.7f, 16537}, {40, 1.0f, 66150},  {400, 1.0f, 8820},  {0, 0.5f, 11025},
        {20, 0.0f, 8268},   {NAN, 1.0f, 22050},
    };
    for (const auto& c : casos) {
        auto e = encendido<EfectoEco>(c.parametro);
        Estereo s(rampa + c.retardo + 10);
        s.l[rampa] = s.r[rampa] = 1;
        renderizar(*e, s, c.bpm, 0);
        EXPECT_EQ(s.l[rampa], 1);
        EXPECT_EQ(primeroNoCero(s.l, rampa + 1), rampa + c.retardo) << c.bpm << " " << c.parametro;
        EXPECT_EQ(primeroNoCero(s.r, rampa + 1), rampa + c.retardo) << c.bpm << " " << c.parametro;
    }
}

class EcoPingPong : public EfectoEco {
public:
    EcoPingPong() : EfectoEco(44100) { pingPong = true; }
};

// The input enters the left line only, so an input on the right alone is first heard
// back on the left, and one delay later on the right.
TEST(EfectoEco, PingPongAlternaLosLados) {
    EcoPingPong e;
    e.ponerActivo(true);
    Estereo s(rampa + 2 * 11025 + 10);
    s.r[rampa] = 1;
    renderizar(e, s, 120, 0);
    EXPECT_EQ(primeroNoCero(s.l, 0), rampa + 11025);
    EXPECT_EQ(primeroNoCero(s.r, rampa + 1), rampa + 2 * 11025);
}

// Switched off, the echoes already in the line keep sounding; once they fall silent the
// effect goes to sleep, well within the 5 s tail.
TEST(EfectoEco, ColaSuenaTrasApagarYLuegoDuerme) {
    auto e = encendido<EfectoEco>(0.5f);
    Estereo s(rampa + 6 * 44100);
    s.l[rampa] = s.r[rampa] = 1;
    const int apagado = rampa + 100;
    renderizar(*e, s, 120, 0, 512, 0, apagado);
    e->ponerActivo(false);
    int durmio = -1;
    for (int i = apagado; i < s.frames() && durmio < 0; i += 512) {
        renderizar(*e, s, 120, 0, 512, i, std::min(i + 512, s.frames()));
        if (e->dormido()) durmio = i;
    }
    EXPECT_NE(s.l[rampa + 11025], 0);
    EXPECT_NE(s.l[rampa + 2 * 11025], 0);
    ASSERT_GT(durmio, rampa + 3 * 11025);
    EXPECT_LT(durmio, rampa + 5 * 44100);
}

class FlangerVisible : public EfectoFlanger {
public:
    FlangerVisible() : EfectoFlanger(44100) {}
    void fijar(float control, double fase) {
        p = control;
        desfase = fase;
    }
    using EfectoFlanger::retardos;
};

TEST(EfectoFlanger, BarridoTriangularSobreLaRejilla) {
    const float dMin = 17.64f, dMax = 198.45f, medio = dMin + (dMax - dMin) * 0.25f;
    struct Caso {
        float p;
        double desfase, beat;
        float l, r;
    } casos[] = {
        {0.5f, 0, 0, dMin, dMin},   {0.5f, 0, 2, dMax, dMax},
        {0.5f, 0, 4, dMin, dMin},   {0.5f, 0, 1, medio, medio},
        {0.5f, 0, 3, medio, medio}, {0.5f, 0.25, 0, dMin, medio},
        {0.0f, 0, 0.5, dMax, dMax}, {1.0f, 0, 8, dMax, dMax},
        {0.3f, 0.5, 1, dMax, dMin}, // 2 beats per sweep
    };
    for (const auto& c : casos) {
        FlangerVisible f;
        f.fijar(c.p, c.desfase);
        const MarcoFX d = f.retardos(c.beat);
        EXPECT_NEAR(d.l, c.l, 1e-3) << c.p << " beat " << c.beat;
        EXPECT_NEAR(d.r, c.r, 1e-3) << c.p << " beat " << c.beat;
    }
}

// An impulse comes back after the sweep's delay plus the interpolator's offset: at the
// bottom of the sweep (beat 0 of 4) about 19.6 frames, at the top (beat 2) about 200.
TEST(EfectoFlanger, ImpulsoVuelveConElRetardoDelBarrido) {
    struct Caso {
        double beatImpulso, retardo;
    } casos[] = {{4, 18.64}, {6, 199.45}};
    // The impulse goes in so that it comes back when the sweep is at that point.
    const double bps = 120 / (60.0 * 44100);
    for (const auto& c : casos) {
        auto e = encendido<EfectoFlanger>(0.5f);
        Estereo s(rampa + 400);
        s.l[rampa] = 1;
        renderizar(*e, s, 120, c.beatImpulso - (rampa + c.retardo) * bps);
        int pico = rampa + 1;
        for (int i = rampa + 1; i < s.frames(); ++i)
            if (std::fabs(s.l[i]) > std::fabs(s.l[pico])) pico = i;
        EXPECT_NEAR(pico - rampa, c.retardo, 1.0) << c.beatImpulso;
        EXPECT_EQ(primeroNoCero(s.r, 0), -1);
    }
}

class PhaserVisible : public EfectoPhaser {
public:
    PhaserVisible() : EfectoPhaser(44100) {}
    float izquierdo() const { return cL; }
    float derecho() const { return cR; }
};

// One 32-frame call whose middle falls on `beat`; returns the coefficients reached.
MarcoFX coeficientesEn(double beat, float parametro = 0.5f) {
    PhaserVisible f;
    f.ponerParametro(parametro);
    f.ponerActivo(true);
    Estereo s(32);
    renderizar(f, s, 120, beat - 16 / 22050.0, 32);
    return {f.izquierdo(), f.derecho()};
}

TEST(EfectoPhaser, PeriodoDeDosBeatsYDerechoAdelantado) {
    const float arriba = FXCadenaPasatodo::coef(5000, 44100);
    const float abajo = FXCadenaPasatodo::coef(200, 44100);
    EXPECT_NEAR(coeficientesEn(1).l, arriba, 1e-5);
    EXPECT_NEAR(coeficientesEn(3).l, arriba, 1e-5);
    EXPECT_NEAR(coeficientesEn(2).l, abajo, 1e-5);
    EXPECT_NEAR(coeficientesEn(4, 1).l, arriba, 1e-5); // 8 beats at the top of the control
    EXPECT_NEAR(coeficientesEn(8, 1).l, abajo, 1e-5);
    EXPECT_NEAR(coeficientesEn(0.25, 0).l, arriba, 1e-5); // half a beat at the bottom
    // The right channel is where the left will be 0.15 periods (0.3 beats) later.
    for (double b : {0.0, 0.4, 0.7, 1.3}) {
        EXPECT_NEAR(coeficientesEn(b).r, coeficientesEn(b + 0.3).l, 2e-5) << b;
        EXPECT_NEAR(coeficientesEn(b).l, coeficientesEn(b + 2).l, 2e-5) << b;
    }
}

TEST(EfectoPhaser, SalidaAcotada) {
    auto e = encendido<EfectoPhaser>(0.5f);
    Estereo s(44100);
    for (int i = 0; i < s.frames(); ++i)
        s.l[i] = s.r[i] = (i % 50 < 25) ? 4.0f : -4.0f;
    renderizar(*e, s, 128, 0);
    for (int i = rampa; i < s.frames(); ++i)
        ASSERT_LE(std::fabs(s.l[i]), 2.0f) << i;
}

// After the switch-on crossfade the output is the crushed input exactly.
TEST(EfectoCrusher, CuantizaYRetiene) {
    struct Caso {
        float parametro, entrada, salida;
    } casos[] = {
        {0, 0.3f, 614.0f / 2048 * 0.9f}, // 12 bits
        {1, 0.3f, 0.25f * 0.9f},         // 3 bits: scale 4
        {1, 0.125f, 0.25f * 0.9f},       // half a step rounds away from zero
        {1, -0.375f, -0.5f * 0.9f},      {1, 0.1f, 0.0f}, {1, 3.0f, fxLimitar(0.9f * 3)},
    };
    for (const auto& c : casos) {
        auto e = encendido<EfectoCrusher>(c.parametro);
        Estereo s(rampa + 100, c.entrada, -c.entrada);
        renderizar(*e, s, 120, 0);
        EXPECT_FLOAT_EQ(s.l.back(), c.salida) << c.parametro << " " << c.entrada;
        EXPECT_FLOAT_EQ(s.r.back(), -c.salida) << c.parametro << " " << c.entrada;
    }
}

// A rising input shows how long each sample is held: one frame at 0, 24 at the top.
TEST(EfectoCrusher, LongitudDeRetencion) {
    for (const auto& [parametro, retencion] : {std::pair{0.0f, 1}, std::pair{1.0f, 24}}) {
        auto e = encendido<EfectoCrusher>(parametro);
        Estereo s(rampa + 24 * 20);
        // Steps of the coarsest quantiser, never equal 1 or 24 frames apart.
        for (int i = 0; i < s.frames(); ++i)
            s.l[i] = s.r[i] = 0.25f * (i % 5) - 0.5f;
        renderizar(*e, s, 120, 0);
        const std::vector<int> largos = tramosIguales(s.l, rampa);
        ASSERT_GT(largos.size(), 3u);
        for (size_t i = 1; i < largos.size(); ++i)
            EXPECT_EQ(largos[i], retencion) << parametro;
    }
}

// The gate follows the beat grid: open for the first half of each period, closed after,
// with 1.2 ms edges, whatever size the calls have.
TEST(EfectoGate, AbreYCierraSobreLaRejilla) {
    struct Caso {
        float parametro;
        double periodo, beat0;
        int bloque;
    } casos[] = {
        {0.5f, 0.25, 0, 512},   {0.5f, 0.25, 0.37, 7}, {0.0f, 0.0625, 0, 512},
        {1.0f, 1.0, 0.9, 8192}, {0.7f, 0.5, 2.2, 33},
    };
    const double bps = 120 / (60.0 * 44100);
    for (const auto& c : casos) {
        auto e = encendido<EfectoGate>(c.parametro);
        Estereo s(3 * 44100, 1, -1);
        renderizar(*e, s, 120, c.beat0, c.bloque);
        const double marcosPorPeriodo = c.periodo / bps;
        for (int i = rampa; i < s.frames(); ++i) {
            const double fase = fxFrac((c.beat0 + i * bps) / c.periodo);
            const double desdeBorde = (fase < 0.5 ? fase : fase - 0.5) * marcosPorPeriodo;
            if (fase < 0.5 && desdeBorde > 400) {
                ASSERT_GT(s.l[i], 0.999f) << c.parametro << " frame " << i;
            } else if (fase >= 0.5 && desdeBorde > 600) {
                ASSERT_LT(s.l[i], 1e-4f) << c.parametro << " frame " << i;
                ASSERT_EQ(s.r[i], -s.l[i]);
            }
        }
    }
}

TEST(EfectoGate, BordeDeUnMilisegundoYMedio) {
    auto e = encendido<EfectoGate>(0.5f);
    Estereo s(11025, 1, 1);
    renderizar(*e, s, 120, 0);
    // Closes at 2756.25 frames; 1.2 ms (52.92 frames) later one time constant has passed.
    EXPECT_GT(s.l[2756], 0.99f);
    EXPECT_NEAR(s.l[2757 + 52], std::exp(-53.0 / 52.92), 0.02);
    // Opens again at 5512.5.
    EXPECT_LT(s.l[5512], 1e-6f);
    EXPECT_NEAR(s.l[5513 + 52], 1 - std::exp(-53.0 / 52.92), 0.02);
}

} // namespace
} // namespace tarvela
