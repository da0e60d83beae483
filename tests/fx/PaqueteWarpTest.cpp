#include "fx/PaqueteWarp.h"
#include "fx/utilidadesFX.h"

#include "PruebaPaquete.h"
#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::afinado;
using pruebas::encendido;
using pruebas::Estereo;
using pruebas::marcosPorBeat;
using pruebas::renderizar;
using pruebas::Visible;

class DeepVisible : public Visible<EfectoDeepPhaser> {
public:
    using Visible::Visible;
    float izquierdo() const { return cL; }
    float derecho() const { return cR; }
    int etapas() const { return cadL.etapas + cadR.etapas; }
};

// Twelve stages per channel, 90 Hz to 7 kHz over 1 to 16 beats, the right channel a quarter
// cycle ahead (halfway up the sweep, at sqrt(90 × 7000) Hz, when the left is at the bottom).
TEST(EfectoDeepPhaser, BarridoHondo) {
    const float medio = std::sqrt(90.0f * 7000);
    struct Caso {
        float parametro;
        double beat;
        float l, r;
    } casos[] = {
        {0, 0.5, 7000, medio}, {0, 1, 90, medio}, {0.5f, 2, 7000, medio},
        {1, 8, 7000, medio},   {1, 0, 90, medio}, {1, 12, medio, 90},
    };
    for (const auto& c : casos) {
        DeepVisible e(c.parametro);
        e.bloqueCentradoEn(c.beat);
        EXPECT_EQ(e.etapas(), 24);
        EXPECT_NEAR(e.izquierdo(), FXCadenaPasatodo::coef(c.l, 44100), 2e-5) << c.beat;
        EXPECT_NEAR(e.derecho(), FXCadenaPasatodo::coef(c.r, 44100), 2e-5) << c.beat;
    }
}

class VowelVisible : public Visible<EfectoVowelLFO> {
public:
    using Visible::Visible;
    const FXSVF& izquierdo(int k) const { return fl[k]; }
    const FXSVF& derecho(int k) const { return fr[k]; }
};

// Vowel 0 at the start of a cycle, vowel 2 a quarter of the way, vowel 4 at the middle.
TEST(EfectoVowelLFO, FormantesSegunLaFase) {
    struct Caso {
        float parametro;
        double beat;
        int vocal;
    } casos[] = {
        {0, 0, 0}, {0, 0.25, 4}, {0, 0.125, 2}, {0.3f, 0.5, 4}, {1, 0, 0},
        {1, 2, 2}, {1, 4, 4},    {1, 6, 2},     {0.7f, 4, 0},
    };
    for (const auto& c : casos) {
        VowelVisible e(c.parametro);
        e.bloqueCentradoEn(c.beat);
        for (int k = 0; k < 3; ++k) {
            const float f = EfectoVowelLFO::formantes[3 * c.vocal + k];
            EXPECT_TRUE(afinado(e.izquierdo(k), f, EfectoVowelLFO::qs[k])) << c.beat << " " << k;
            EXPECT_TRUE(afinado(e.derecho(k), f, EfectoVowelLFO::qs[k])) << c.beat << " " << k;
        }
    }
}

class WobbleVisible : public Visible<EfectoWobble> {
public:
    using Visible::Visible;
    const FXSVF& filtro() const { return fL; }
};

// 70 Hz at the start of each cycle, 3800 Hz at its middle; 1 to 1/8 beat per cycle.
TEST(EfectoWobble, CorteSegunLaFase) {
    struct Caso {
        float parametro;
        double beat;
        float corte;
    } casos[] = {
        {0, 0.5, 3800},        {0, 1, 70},           {0.2f, 0.25, 3800},
        {0.4f, 1.0 / 6, 3800}, {0.55f, 0.125, 3800}, {0.7f, 1.0 / 12, 3800},
        {1, 1.0 / 16, 3800},   {1, 0.125, 70},       {0, 0.25, 515.752f},
    };
    for (const auto& c : casos) {
        WobbleVisible e(c.parametro);
        e.bloqueCentradoEn(c.beat);
        EXPECT_TRUE(afinado(e.filtro(), c.corte, 5)) << c.parametro << " beat " << c.beat;
    }
}

class BeatwobbleVisible : public EfectoBeatwobble {
public:
    explicit BeatwobbleVisible(float control) : EfectoBeatwobble(44100) { p = control; }
    using EfectoBeatwobble::faseLFO;
};

// The period changes beat by beat along an eight-beat row; the phase restarts on every
// whole beat, before the first beat of the grid too.
TEST(EfectoBeatwobble, PatronDeOchoBeats) {
    struct Caso {
        float parametro;
        double beat, fase;
    } casos[] = {
        {0, 0.25, 0.5},    {0, 2.125, 0.5},   {0, 6.0625, 0.5}, {0, 8.25, 0.5},
        {0, -0.9375, 0.5}, {0, -1.25, 0},     {0, 2.3, 0.2},    {0.5f, 7.0625, 0.75},
        {0.5f, 2.1, 0.6},  {1, 3.03125, 0.5}, {1, -5.1, 0.6},   {1, 6.25, 0.5},
    };
    for (const auto& c : casos) {
        BeatwobbleVisible e(c.parametro);
        EXPECT_NEAR(e.faseLFO(c.beat), c.fase, 1e-9) << c.parametro << " beat " << c.beat;
    }
}

// On a rising input recorded while the effect slept, the output tells how far behind the
// head reads: it swings from 0 up to 0.42 of the cycle and back, from the first cycle on.
TEST(EfectoScratcher, RascaLoGrabadoMientrasDormia) {
    for (const auto& [parametro, ciclo] : {std::pair{0.0f, 0.25}, std::pair{1.0f, 2.0}}) {
        const float pendiente = 1e-6f;
        Estereo s(44100 + static_cast<int>(2 * ciclo * marcosPorBeat));
        for (int i = 0; i < s.frames(); ++i)
            s.l[i] = s.r[i] = 0.1f + pendiente * static_cast<float>(i);
        const Estereo original = s;
        auto e = std::make_unique<EfectoScratcher>(44100);
        e->ponerParametro(parametro);
        const double beat = renderizar(*e, s, 120, -2, 512, 0, 44100); // asleep
        e->ponerActivo(true);
        renderizar(*e, s, 120, beat, 512, 44100, s.frames());
        const double amplitud = 0.42 * ciclo * marcosPorBeat;
        const auto retraso = [&](double enCiclos) {
            const int i = 44100 + static_cast<int>((2 + enCiclos * ciclo) * marcosPorBeat) -
                          static_cast<int>(2 * marcosPorBeat);
            return (original.l[i] - s.l[i]) / pendiente;
        };
        EXPECT_NEAR(retraso(0.5), amplitud, 0.01 * amplitud) << parametro;
        EXPECT_NEAR(retraso(1.5), amplitud, 0.01 * amplitud) << parametro;
        EXPECT_NEAR(retraso(1.25), amplitud / 2, 0.05 * amplitud) << parametro;
        EXPECT_NEAR(retraso(1.0), 0, 0.01 * amplitud) << parametro;
    }
}

class ReactorVisible : public Visible<EfectoReactor> {
public:
    using Visible::Visible;
    double laFase() const { return fase; }
};

// The modulation runs at 40 Hz at the bottom of the control and 1600 Hz at the top, swayed
// by 2^(±0.35) over two beats.
TEST(EfectoReactor, FrecuenciaDeModulacion) {
    struct Caso {
        float parametro;
        double beat, hz;
    } casos[] = {
        {0, 0, 40},   {0, 0.5, 40 * std::exp2(0.35)},   {0, 1.5, 40 * std::exp2(-0.35)},
        {1, 0, 1600}, {1, 0.5, 1600 * std::exp2(0.35)}, {1, 3.5, 1600 * std::exp2(-0.35)},
    };
    for (const auto& c : casos) {
        ReactorVisible e(c.parametro);
        float l[32] = {}, r[32] = {};
        e.humedo(l, r, 32, c.beat);
        EXPECT_NEAR(e.laFase(), fxFrac(32 * c.hz / 44100), 1e-5) << c.parametro << " " << c.beat;
    }
}

class DeformerVisible : public Visible<EfectoDeformer> {
public:
    using EfectoDeformer::limpiar;
    using Visible::Visible;
};

// Every frame is folded at the bottom of the control; at the top one in ten is taken and
// held. After clearing, the next frame is taken at once.
TEST(EfectoDeformer, PliegaYRetiene) {
    float l[32], r[32];
    for (int i = 0; i < 32; ++i) {
        l[i] = 0.03f * static_cast<float>(i) - 0.4f;
        r[i] = 1.5f;
    }
    DeformerVisible suave(0);
    float ol[32], orr[32];
    std::copy_n(l, 32, ol);
    std::copy_n(r, 32, orr);
    suave.humedo(ol, orr, 32, 0);
    for (int i = 0; i < 32; ++i) {
        EXPECT_FLOAT_EQ(ol[i], 0.75f * std::sin(l[i] * 3.1415925f / 2)) << i;
        EXPECT_FLOAT_EQ(orr[i], 0.75f * std::sin(fxLimitar(1.5f) * 3.1415925f / 2)) << i;
    }

    DeformerVisible duro(1);
    int tomas = 0;
    float anterior = NAN;
    for (int bloque = 0; bloque < 100; ++bloque) {
        for (int i = 0; i < 32; ++i)
            l[i] = r[i] = 0.001f * static_cast<float>(bloque * 32 + i + 1);
        duro.humedo(l, r, 32, 0);
        for (int i = 0; i < 32; ++i) {
            tomas += l[i] != anterior;
            anterior = l[i];
        }
    }
    EXPECT_NEAR(tomas, 320, 2);

    duro.limpiar();
    l[0] = r[0] = 0.2f;
    duro.humedo(l, r, 1, 0);
    EXPECT_FLOAT_EQ(l[0], 0.75f * std::sin(0.2f * 9 * 3.1415925f / 2));
}

} // namespace
} // namespace tarvela
