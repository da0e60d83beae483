#include "fx/PaqueteResonate.h"
#include "fx/FXAzar.h"
#include "fx/utilidadesFX.h"

#include "PruebaPaquete.h"
#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::encendido;
using pruebas::Estereo;
using pruebas::marcosPorBeat;
using pruebas::primeroNoCero;
using pruebas::pulsoEn;
using pruebas::rampa;
using pruebas::renderizar;

class ReverbVisible : public EfectoReverb {
public:
    ReverbVisible() : EfectoReverb(44100) {}
    const FXReverb& reverberador() const { return rev; }
};

TEST(EfectoReverb, SalaSegunElControl) {
    struct Caso {
        float parametro, realim, amort;
    } casos[] = {{0, 0.74f, 0.42f}, {1, 0.975f, 0.18f}, {0.5f, 0.8575f, 0.3f}};
    for (const auto& c : casos) {
        ReverbVisible e;
        e.ponerParametro(c.parametro);
        e.ponerActivo(true);
        Estereo s(32);
        renderizar(e, s, 120, 0);
        EXPECT_FLOAT_EQ(e.reverberador().realim, c.realim) << c.parametro;
        EXPECT_FLOAT_EQ(e.reverberador().amort, c.amort) << c.parametro;
    }
}

// Energy the reverb adds to a sine (output minus input, 1 s after the start).
double reverberacionDe(double hz) {
    auto e = encendido<EfectoReverb>(1);
    Estereo s(2 * 44100);
    for (int i = 0; i < s.frames(); ++i)
        s.l[i] = s.r[i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * hz * i / 44100));
    const Estereo original = s;
    renderizar(*e, s, 120, 0);
    double energia = 0;
    for (int i = 44100; i < s.frames(); ++i)
        energia += std::pow(s.l[i] - original.l[i], 2);
    return energia;
}

TEST(EfectoReverb, GravesNoLleganAlReverberador) {
    EXPECT_LT(reverberacionDe(30), 0.01 * reverberacionDe(1000)); // about 27 dB down
}

// The reverb is heard for the first 55 % of each half beat at the middle of the control,
// and muted, with 2 ms edges, for the rest.
TEST(EfectoBeatverb, ReverberacionSoloEnLaPrimeraParteDelPeriodo) {
    auto e = encendido<EfectoBeatverb>(0.5f);
    Estereo s(4 * 22050);
    FXAzar azar;
    for (int i = 0; i < s.frames(); ++i) {
        s.l[i] = 0.1f * azar.bip();
        s.r[i] = 0.1f * azar.bip();
    }
    const Estereo original = s;
    renderizar(*e, s, 120, 0);
    float abierta = 0, cerrada = 0;
    for (int i = 22050; i < s.frames(); ++i) {
        const double fase = fxFrac(i / marcosPorBeat / 0.5);
        const float humedo = std::fabs(s.l[i] - original.l[i]) + std::fabs(s.r[i] - original.r[i]);
        if (fase > 0.1 && fase < 0.5) abierta = std::max(abierta, humedo);
        if (fase > 0.6 && fase < 1.0) cerrada = std::max(cerrada, humedo);
    }
    EXPECT_GT(abierta, 0.01f);
    EXPECT_LT(cerrada, 1e-3f);
}

// Constant input 0.4 on both sides: an open side outputs 1.25 × (0.6 × 0.4 + 0.2 × 0.8) =
// 0.5. Even steps of the grid go left, odd steps right, each closed for its last 20 %.
TEST(EfectoGatePanner, PasosAlternosSobreLaRejilla) {
    struct Caso {
        float parametro;
        double beat;
        float l, r;
    } casos[] = {
        {0.5f, 0.1, 0.5f, 0},  {0.5f, 0.35, 0, 0.5f},   {0.5f, 0.6, 0.5f, 0},
        {0.5f, 0.2375, 0, 0},  {0.5f, 0.4875, 0, 0},    {0.5f, -0.15, 0, 0.5f},
        {0.5f, -0.4, 0.5f, 0}, {0.0f, 0.0875, 0, 0.5f}, {0.0f, 0.15, 0.5f, 0},
        {1.0f, 0.2, 0.5f, 0},  {1.0f, 0.7, 0, 0.5f},    {1.0f, 0.45, 0, 0},
    };
    const double desde = -1;
    for (const auto& c : casos) {
        auto e = encendido<EfectoGatePanner>(c.parametro);
        Estereo s(3 * 22050, 0.4f, 0.4f);
        renderizar(*e, s, 120, desde);
        const int i = static_cast<int>(std::lround((c.beat - desde) * marcosPorBeat));
        EXPECT_NEAR(s.l[i], c.l, 1e-3) << c.parametro << " beat " << c.beat;
        EXPECT_NEAR(s.r[i], c.r, 1e-3) << c.parametro << " beat " << c.beat;
    }
}

// An input made of plateaus, one value per slice of `tam` beats from beat 0 on, so that
// what a slice plays tells which slice it came from.
Estereo mesetas(double tam, int frames, const std::function<float(int64_t)>& valor) {
    Estereo s(frames);
    for (int i = 0; i < frames; ++i)
        s.l[i] = s.r[i] = valor(fxPiso(i / marcosPorBeat / tam));
    return s;
}

// In every group of four slices the first one is heard four times: live at 1, then
// replayed at 0.9, each copy cut off after 62 % of the slice.
TEST(EfectoGateMasher, CuatroVecesElPrimerTrozo) {
    const float ganancia[] = {1, 0.9f, 0.9f, 0.9f};
    for (const auto& [parametro, tam] :
         {std::pair{0.0f, 1.0 / 32}, std::pair{0.5f, 1.0 / 16}, std::pair{1.0f, 1.0 / 8}}) {
        const auto valor = [](int64_t k) { return 0.2f + 0.1f * static_cast<float>(k % 5); };
        auto e = encendido<EfectoGateMasher>(parametro);
        Estereo s = mesetas(tam, static_cast<int>(24 * tam * marcosPorBeat), valor);
        renderizar(*e, s, 120, 0);
        for (int grupo = 1; grupo < 6; ++grupo) {
            for (int b = 0; b < 4; ++b) {
                const double trozo = 4 * grupo + b;
                const auto frame = [&](double pos) {
                    return static_cast<int>((trozo + pos) * tam * marcosPorBeat);
                };
                EXPECT_NEAR(s.l[frame(0.45)], ganancia[b] * valor(4 * grupo), 0.01)
                    << parametro << " slice " << trozo;
                EXPECT_NEAR(s.l[frame(0.99)], 0, 0.02) << parametro << " slice " << trozo;
            }
        }
    }
}

class SweepVisible : public EfectoSweepDelay {
public:
    SweepVisible(float control) : EfectoSweepDelay(44100) { p = control; }
    void configurarEn(double beat) { configurar(pulsoEn(beat)); }
    double enBeats() const { return beats; }
    float lp() const { return corteLP; }
    float hp() const { return corteHP; }
    float q() const { return qFiltro; }
};

// The band is lowest on beats 0, 8, 16 … and highest on beats 4, 12 …
TEST(EfectoSweepDelay, BandaSobreOchoBeats) {
    struct Caso {
        float parametro;
        double beat, beats;
        float corte;
    } casos[] = {
        {0, 0, 0.25, 350},      {0.3f, 4, 0.375, 7000}, {0.5f, 8, 0.5, 350},
        {0.7f, 12, 0.75, 7000}, {1, 2, 1, 1565.248f},   {1, -4, 1, 7000},
    };
    for (const auto& c : casos) {
        SweepVisible e(c.parametro);
        e.configurarEn(c.beat);
        EXPECT_EQ(e.enBeats(), c.beats) << c.parametro;
        EXPECT_NEAR(e.lp(), c.corte, 1e-3 * c.corte) << c.beat;
        EXPECT_FLOAT_EQ(e.hp(), 0.3f * e.lp());
        EXPECT_FLOAT_EQ(e.q(), 1.6f);
    }
}

// An impulse comes back exactly one delay later, the delay being right from the start
// (no glide after switching on), for the delays of both echoes.
TEST(EcosDeResonate, PrimerEcoAlRetardoExacto) {
    struct Caso {
        bool quack;
        float parametro;
        int retardo;
    } casos[] = {
        {false, 0, 5512},     {false, 0.3f, 8268}, {false, 0.5f, 11025},
        {false, 0.7f, 16537}, {false, 1, 22050},   {true, 0, 2756},
        {true, 0.3f, 5512},   {true, 0.6f, 11025}, {true, 1, 16537},
    };
    for (const auto& c : casos) {
        std::unique_ptr<EfectoAudio> e;
        if (c.quack)
            e = encendido<EfectoQuackDelay>(c.parametro);
        else
            e = encendido<EfectoSweepDelay>(c.parametro);
        Estereo s(rampa + c.retardo + 10);
        s.l[rampa] = s.r[rampa] = 1;
        renderizar(*e, s, 120, 4); // the sweep's band at its widest
        EXPECT_EQ(primeroNoCero(s.l, rampa + 1), rampa + c.retardo) << c.quack << c.parametro;
        EXPECT_EQ(primeroNoCero(s.r, rampa + 1), rampa + c.retardo) << c.quack << c.parametro;
    }
}

// Over the live signal, the first slice of each beat is repeated for the rest of the beat,
// each repeat at 0.8 of the one before, cut off after 85 % of the slice.
TEST(EfectoStutterDelay, RepiteElPrimerTrozoDeCadaBeat) {
    const auto valor = [](int64_t beat) { return 0.2f + 0.1f * static_cast<float>(beat % 3); };
    for (const auto& [parametro, tam] : {std::pair{0.0f, 1.0 / 16}, std::pair{0.9f, 0.5}}) {
        auto e = encendido<EfectoStutterDelay>(parametro);
        const int porBeat = static_cast<int>(std::lround(1 / tam));
        // Sound during the first slice of each beat only.
        Estereo s = mesetas(tam, static_cast<int>(5 * marcosPorBeat), [&](int64_t k) {
            return k % porBeat == 0 ? valor(k / porBeat) : 0.0f;
        });
        renderizar(*e, s, 120, 0);
        for (int beat = 1; beat < 5; ++beat) {
            const auto frame = [&](int trozo, double pos) {
                return static_cast<int>((beat + (trozo + pos) * tam) * marcosPorBeat);
            };
            EXPECT_NEAR(s.l[frame(0, 0.5)], valor(beat), 1e-3) << parametro;
            float nivel = 0.85f;
            for (int d = 1; d < porBeat; ++d, nivel *= 0.8f) {
                EXPECT_NEAR(s.l[frame(d, 0.5)], nivel * valor(beat), 0.01)
                    << parametro << " beat " << beat << " repeat " << d;
                if (tam == 0.5) {
                    EXPECT_NEAR(s.l[frame(d, 0.95)], 0, 1e-3);
                }
            }
        }
    }
}

class QuackVisible : public EfectoQuackDelay {
public:
    QuackVisible() : EfectoQuackDelay(44100) {}
    using EfectoQuackDelay::limpiar;
    using EfectoQuackDelay::postEco;
    const FXSVF& banda() const { return wL; }
};

// The band-passes are tuned on the 8th frame and pass nothing before; clearing keeps their
// tuning and the frame count.
TEST(EfectoQuackDelay, AfinaCadaOchoMarcos) {
    QuackVisible e;
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(e.postEco(1, 1, 0, 0).l, 0) << i;
    EXPECT_NE(e.postEco(1, 1, 0, 0).l, 0);
    e.postEco(1, 1, 0, 0);
    e.limpiar();
    EXPECT_NE(e.postEco(1, 1, 0, 0).l, 0);
}

// Loud playing opens the band to 3200 Hz; silence lets it fall back to 320 Hz.
TEST(EfectoQuackDelay, BandaSigueAlNivel) {
    QuackVisible e;
    for (int i = 0; i < 20000; ++i)
        e.postEco(0, 0, 1, 1);
    EXPECT_TRUE(pruebas::afinado(e.banda(), 3200, 5));
    e.limpiar();
    for (int i = 0; i < 8; ++i)
        e.postEco(0, 0, 0, 0);
    EXPECT_TRUE(pruebas::afinado(e.banda(), 320, 5));
}

} // namespace
} // namespace tarvela
