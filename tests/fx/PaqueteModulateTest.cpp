#include "fx/PaqueteModulate.h"
#include "fx/FXAzar.h"
#include "fx/utilidadesFX.h"

#include "PruebaPaquete.h"
#include "RenderFX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::afinado;
using pruebas::encendido;
using pruebas::Estereo;
using pruebas::marcosPorBeat;
using pruebas::rampa;
using pruebas::renderizar;
using pruebas::Visible;

class SpaceVisible : public EfectoSpaceFlanger {
public:
    explicit SpaceVisible(float control) : EfectoSpaceFlanger(44100) { p = control; }
    using EfectoSpaceFlanger::retardos;
};

// Sweep from 0.6 ms (26.46 frames) to 6.5 ms (286.65), 2 to 16 beats per sweep, the right
// channel a quarter cycle ahead of the left.
TEST(EfectoSpaceFlanger, BarridoLentoYAncho) {
    const float dMin = 26.46f, dMax = 286.65f, cuarto = dMin + (dMax - dMin) * 0.25f;
    struct Caso {
        float parametro;
        double beat;
        float l, r;
    } casos[] = {
        {0, 0, dMin, cuarto}, {0, 1, dMax, cuarto}, {0.5f, 4, dMax, cuarto},
        {1, 8, dMax, cuarto}, {1, 4, cuarto, dMax}, {1, 16, dMin, cuarto},
    };
    for (const auto& c : casos) {
        SpaceVisible e(c.parametro);
        const MarcoFX d = e.retardos(c.beat);
        EXPECT_NEAR(d.l, c.l, 1e-3) << c.parametro << " beat " << c.beat;
        EXPECT_NEAR(d.r, c.r, 1e-3) << c.parametro << " beat " << c.beat;
    }
}

// The reverb after the flanger keeps an impulse sounding long after the flanger's own
// feedback has died away.
TEST(EfectoSpaceFlanger, ReverberaTrasElFlanger) {
    auto e = encendido<EfectoSpaceFlanger>(0.5f);
    Estereo s(rampa + 30000);
    s.l[rampa] = 1;
    renderizar(*e, s, 120, 0);
    float cola = 0;
    for (int i = rampa + 25000; i < s.frames(); ++i)
        cola = std::max(cola, std::fabs(s.r[i]));
    EXPECT_GT(cola, 1e-5f);
}

class FilterMachineVisible : public Visible<EfectoFilterMachine> {
public:
    using Visible::Visible;
    const FXSVF& filtro() const { return fL; }
};

// Low-pass at 180 Hz at the start of each cycle and 7000 Hz at its middle, over 1/4 to 4
// beats by the control.
TEST(EfectoFilterMachine, CorteSegunLaFaseDelCiclo) {
    struct Caso {
        float parametro;
        double beat;
        float corte;
    } casos[] = {
        {0, 0, 180},     {0, 0.125, 7000}, {0.3f, 0.25, 7000}, {0.5f, 0.5, 7000},
        {0.7f, 1, 7000}, {1, 2, 7000},     {1, 4, 180},        {1, 1, 1122.497f},
    };
    for (const auto& c : casos) {
        FilterMachineVisible e(c.parametro);
        float l[32] = {}, r[32] = {};
        e.humedo(l, r, 32, pruebas::inicioCentradoEn(c.beat));
        EXPECT_TRUE(afinado(e.filtro(), c.corte, 4.5f)) << c.parametro << " beat " << c.beat;
    }
}

class ZeitgeistVisible : public Visible<EfectoZeitgeist> {
public:
    using Visible::Visible;
    float retardo(int voz) const { return d0[voz]; }
};

// Voice delays in ms at the end of a block, worked out by hand, and the first frame after
// switching on already reading at them: on a ramp input, the left output tells the
// weighted delay 0.6 × d0 + 0.25 × (d1 + d2 + d3) of the voices it reads.
TEST(EfectoZeitgeist, VocesEnSuRetardoDesdeElPrimerMarco) {
    struct Caso {
        float parametro;
        double beat;
        float d0, d1, d4, ponderado; // ms
    } casos[] = {
        {1, 0, 8.83f, 15.84275f, 9.66f, 19.00669f},
        {0, 2, 7.36f, 11.00164f, 6.18f, 15.73836f},
    };
    const float pendiente = 1e-6f;
    for (const auto& c : casos) {
        ZeitgeistVisible e(c.parametro);
        float l[32], r[32];
        int t = 0;
        for (int bloque = 0; bloque < 200; ++bloque) { // fills the lines elsewhere on the grid
            for (int i = 0; i < 32; ++i, ++t)
                l[i] = r[i] = pendiente * static_cast<float>(t);
            e.humedo(l, r, 32, 3.3 + bloque * 32 / marcosPorBeat);
        }
        e.activar(c.beat);
        for (int i = 0; i < 32; ++i)
            l[i] = r[i] = pendiente * static_cast<float>(t + i);
        e.humedo(l, r, 32, c.beat - 32 / marcosPorBeat);
        EXPECT_NEAR(e.retardo(0), c.d0 * 44.1f, 0.01) << c.parametro;
        EXPECT_NEAR(e.retardo(1), c.d1 * 44.1f, 0.01) << c.parametro;
        EXPECT_NEAR(e.retardo(4), c.d4 * 44.1f, 0.01) << c.parametro;
        // out = slope × (1.5 × t − weighted delay + 1.35), delay 1 being the newest frame.
        const float ponderado = 1.5f * static_cast<float>(t) + 1.35f - l[0] / pendiente;
        EXPECT_NEAR(ponderado, c.ponderado * 44.1f, 1.0) << c.parametro;
    }
}

class TonalizerVisible : public Visible<EfectoTonalizer> {
public:
    using Visible::Visible;
    float periodo(int j) const { return ret[j]; }
};

// Root 65.406 Hz at 0, three octaves higher at 1, the nearest semitone in between; its
// fifth and octave beside it and the right channel 0.3 % lower, from the first block.
TEST(EfectoTonalizer, RaizQuintaYOctava) {
    struct Caso {
        float parametro, raiz;
    } casos[] = {
        {0, 65.406f}, {1, 523.248f}, {0.5f, 184.997f}, {0.51f, 184.997f}, {0.52f, 195.996f},
    };
    for (const auto& c : casos) {
        TonalizerVisible e(c.parametro);
        float l[32] = {}, r[32] = {};
        e.activar(0);
        e.humedo(l, r, 32, 0);
        const float t = 44100 / c.raiz;
        EXPECT_NEAR(e.periodo(0), t, 1e-3 * t) << c.parametro;
        EXPECT_NEAR(e.periodo(1), t / 1.4983f, 1e-3 * t) << c.parametro;
        EXPECT_NEAR(e.periodo(2), t / 2, 1e-3 * t) << c.parametro;
        EXPECT_NEAR(e.periodo(3), t * (1 + 0.15f * 0.003f), 1e-4 * t) << c.parametro;
    }
}

// Power of a signal at one frequency (Goertzel).
double potenciaEn(const std::vector<float>& x, int desde, double hz) {
    const double w = 2 * M_PI * hz / 44100, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = desde; i < x.size(); ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Noise comes out ringing at the root, far above a pitch between the root and its fifth.
TEST(EfectoTonalizer, ResuenaEnLaRaiz) {
    for (const auto& [parametro, raiz] : {std::pair{0.0f, 65.406}, std::pair{1.0f, 523.25}}) {
        auto e = encendido<EfectoTonalizer>(parametro);
        Estereo s(2 * 44100);
        FXAzar azar;
        for (int i = 0; i < s.frames(); ++i)
            s.l[i] = s.r[i] = 0.1f * azar.bip();
        renderizar(*e, s, 120, 0);
        // The loop's few frames beyond the comb's delay (read before write, the damping
        // filter) pull the resonance a little below the nominal pitch at the top.
        double pico = 0;
        for (double f = 0.95 * raiz; f <= raiz; f += 0.5)
            pico = std::max(pico, potenciaEn(s.l, 44100, f));
        EXPECT_GT(pico, 10 * potenciaEn(s.l, 44100, raiz * 1.19)) << parametro;
    }
}

// Wow, flutter and drift run on sample counts: the same input gives the same output at any
// tempo and beat position.
TEST(EfectoMagnetizer, IgualACualquierTempo) {
    Estereo a(3 * 44100);
    for (int i = 0; i < a.frames(); ++i)
        a.l[i] = a.r[i] = 0.5f * std::sin(i * 0.05f);
    Estereo b = a;
    auto e1 = encendido<EfectoMagnetizer>(0.7f);
    auto e2 = encendido<EfectoMagnetizer>(0.7f);
    renderizar(*e1, a, 60, 0);
    renderizar(*e2, b, 178, 13.4);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.r, b.r);
}

// The tape delay stays within its range: (0.65 p + 0.35) × (±(0.5 + 1.8)) + 3.2 ± 0.08 ms.
TEST(EfectoMagnetizer, RetardoDentroDeSuMargen) {
    struct Caso {
        float parametro;
        double minimo, maximo; // frames
    } casos[] = {{0, 102.1, 180.2}, {1, 36.1, 246.1}};
    for (const auto& c : casos) {
        auto e = encendido<EfectoMagnetizer>(c.parametro);
        for (int inicio : {rampa, rampa + 30000, rampa + 60000}) {
            Estereo s(inicio + 600);
            s.l[inicio] = 0.1f;
            renderizar(*e, s, 120, 0, 512, 0, inicio);
            renderizar(*e, s, 120, 0, 512, inicio, s.frames());
            int pico = inicio;
            for (int i = inicio; i < s.frames(); ++i)
                if (std::fabs(s.l[i]) > std::fabs(s.l[pico])) pico = i;
            EXPECT_GE(pico - inicio, c.minimo - 3) << c.parametro;
            EXPECT_LE(pico - inicio, c.maximo + 3) << c.parametro;
        }
    }
}

// A constant input shows the gain: 1 at the start of each cycle, 0.08 at its middle.
TEST(EfectoTremolizer, GananciaSobreLaRejilla) {
    struct Caso {
        float parametro;
        double beat;
        float ganancia, tolerancia;
    } casos[] = {
        {1, 0.5, 0.08f, 0.002f},      {1, 1, 1, 0.002f},
        {1, 1.25, 0.54f, 0.01f},      {0.7f, 0.25, 0.08f, 0.005f},
        {0.5f, 0.125, 0.08f, 0.005f}, {0.3f, 0.0625, 0.08f, 0.01f},
        {0, 1.0 / 32, 0.08f, 0.03f},
    };
    for (const auto& c : casos) {
        auto e = encendido<EfectoTremolizer>(c.parametro);
        Estereo s(3 * 22050, 1, 1);
        renderizar(*e, s, 120, 0);
        // The same phase one beat later, past the switch-on crossfade.
        const int i = static_cast<int>(std::lround((c.beat + 1) * marcosPorBeat));
        EXPECT_NEAR(s.l[i], c.ganancia, c.tolerancia) << c.parametro << " beat " << c.beat;
        EXPECT_GE(*std::min_element(s.l.begin() + rampa, s.l.end()), 0.079f);
    }
}

} // namespace
} // namespace tarvela
