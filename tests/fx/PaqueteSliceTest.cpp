#include "fx/PaqueteSlice.h"
#include "fx/utilidadesFX.h"

#include "CintaPrueba.h"
#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::beat0;
using pruebas::bps;
using pruebas::con;
using pruebas::encenderYRenderizar;
using pruebas::Estereo;
using pruebas::fuente;
using pruebas::fundido;
using pruebas::inicioTrozo;
using pruebas::primeroNoCero;
using pruebas::rampaConUno;
using pruebas::renderizar;

constexpr int rampa = 441; // frames of the switch-on crossfade with the dry input

// Whether the head read frames one after another around frame i, outside any crossfade.
// Under a gain other than 1 the read frame is known to about 1e-7 of its value.
bool lecturaLimpia(const Estereo& s, int i) {
    for (int j = i - 1; j <= i + 1; ++j)
        if (std::fabs(fuente(s, j) - fuente(s, j - 1) - 1) > 0.05) return false;
    return true;
}

// Each slice plays the audio before it backwards: the head starts on the slice's first
// frame and the distance to the write position grows by two frames per frame.
TEST(EfectoTimeTravel, CadaTrozoHaciaAtras) {
    struct Caso {
        float parametro;
        double beats;
    } casos[] = {{0, 0.25}, {0.3f, 0.5}, {0.6f, 1}, {1, 2}};
    constexpr int encendido = 90000;
    for (const auto& c : casos) {
        auto e = con<EfectoTimeTravel>(c.parametro);
        Estereo s = rampaConUno(encendido + 4 * 44100);
        encenderYRenderizar(*e, s, 120, beat0, encendido);
        const double largo = c.beats / bps;
        int comprobados = 0;
        for (int i = encendido; i < s.frames(); ++i) {
            const int inicio = inicioTrozo(fxPiso((beat0 + i * bps) / c.beats), largo, encendido);
            const int limpio = inicio == encendido ? encendido + rampa : inicio + fundido;
            if (i < limpio || i > inicio + largo - 2) continue;
            ASSERT_NEAR(fuente(s, i), 2.0 * inicio - i, 1e-3) << c.parametro << " frame " << i;
            ++comprobados;
        }
        EXPECT_GT(comprobados, 3 * 44100) << c.parametro;
    }
}

// Slice 0 of each group of three plays live, slices 1 and 2 replay it from its start at
// 0.92, and the last 22 % of every slice is silent. Negative slice indices (before beat 0)
// keep the same order.
TEST(EfectoTripppleTrap, TresilloRepiteElPrimero) {
    struct Caso {
        float parametro;
        double beats;
    } casos[] = {{0, 1.0 / 3}, {0.5f, 1.0 / 6}, {1, 1.0 / 12}};
    constexpr double atras = -2.02;
    constexpr int encendido = 44100;
    for (const auto& c : casos) {
        auto e = con<EfectoTripppleTrap>(c.parametro);
        Estereo s = rampaConUno(encendido + 3 * 44100);
        encenderYRenderizar(*e, s, 120, atras, encendido);
        const double largo = c.beats / bps;
        for (int64_t k = fxPiso((atras + encendido * bps) / c.beats) + 1;; ++k) {
            const double inicio = (k * c.beats - atras) / bps;
            const int medio = static_cast<int>(inicio + 0.5 * largo);
            if (inicio + largo >= s.frames()) break;
            const int64_t b = fxMod(k, 3);
            const double retraso = static_cast<double>(b) * largo;
            for (int i = static_cast<int>(inicio) + fundido; i < inicio + 0.7 * largo; ++i)
                ASSERT_NEAR(fuente(s, i), i - retraso, 1e-2) << c.parametro << " slice " << k;
            EXPECT_NEAR(s.r[medio], b == 0 ? 1.0f : 0.92f, 1e-4) << c.parametro << " " << k;
            EXPECT_LT(s.r[static_cast<int>(inicio + 0.99 * largo)], 0.01f) << c.parametro << k;
        }
    }
}

// Each roll starts live on its cycle's first frame; then the head keeps jumping back to
// that frame, after a quarter beat shrinking towards an eighth as the cycle goes on
// (0.25 × 2^-f beat at the cycle phase f), ever louder (0.6 + 0.4 f).
TEST(EfectoSnareGun, RepeticionesCadaVezMasCortas) {
    struct Caso {
        float parametro;
        double beats;
    } casos[] = {{0, 1}, {0.5f, 2}, {1, 4}};
    constexpr int encendido = 44100 - 3000;
    for (const auto& c : casos) {
        auto e = con<EfectoSnareGun>(c.parametro);
        const double ciclo = c.beats / bps;
        Estereo s = rampaConUno(static_cast<int>(encendido + 3000 + 3 * ciclo));
        encenderYRenderizar(*e, s, 120, beat0, encendido);
        const int64_t primero = fxPiso((beat0 + encendido * bps) / c.beats) + 1;
        for (int64_t n = primero; n < primero + 2; ++n) {
            const int inicio = inicioTrozo(n, ciclo, encendido);
            // Where the repeat playing at each frame began, from the frame it reads.
            std::vector<int> comienzos;
            for (int i = inicio; i < inicio + ciclo; ++i) {
                if (s.r[i] < 0.3f || !lecturaLimpia(s, i)) continue; // gated or crossfading
                const double f = fuente(s, i);
                ASSERT_GE(f, inicio - 0.05) << c.parametro << " frame " << i;
                ASSERT_LT(f, inicio + 0.25 / bps) << c.parametro << " frame " << i;
                const int comienzo = static_cast<int>(std::lround(i - (f - inicio)));
                if (comienzos.empty() || comienzo != comienzos.back())
                    comienzos.push_back(comienzo);
                const double fase = (i - inicio) / ciclo;
                const double largo = 0.25 * std::exp2(-fase) / bps;
                // Once the gain has settled, until the gate closes at 72 % of the repeat.
                if (i - comienzo > 400 && i - comienzo < 0.7 * largo && i % 97 == 0) {
                    EXPECT_NEAR(s.r[i], 0.6 + 0.4 * fase, 0.01) << c.parametro << " " << i;
                }
            }
            ASSERT_GT(comienzos.size(), 4u) << c.parametro;
            EXPECT_EQ(comienzos[0], inicio) << c.parametro;
            for (size_t j = 1; j < comienzos.size(); ++j) {
                // The repeat ended when its count reached the length of that moment.
                const int largo = comienzos[j] - comienzos[j - 1];
                const double fase = (comienzos[j] - inicio) / ciclo;
                EXPECT_NEAR(largo, 0.25 * std::exp2(-fase) / bps, 3) << c.parametro << " " << j;
            }
        }
    }
}

// The hops feed a delay of three sixteenths whatever the control: an impulse comes back
// 8268.75 frames later at 120 bpm (9922.5 at 100 bpm) on both sides.
TEST(EfectoSpaceHop, RetardoDeTresSemicorcheas) {
    struct Caso {
        float parametro;
        double bpm;
        int retardo;
    } casos[] = {{0, 120, 8268}, {1, 120, 8268}, {0.5f, 100, 9922}};
    constexpr int impulso = 1024;
    for (const auto& c : casos) {
        auto e = con<EfectoSpaceHop>(c.parametro);
        e->ponerActivo(true);
        Estereo s(impulso + c.retardo + 10);
        s.l[impulso] = s.r[impulso] = 1;
        renderizar(*e, s, c.bpm, 0.1);
        EXPECT_NE(s.l[impulso], 0);
        EXPECT_EQ(primeroNoCero(s.l, impulso + 1), impulso + c.retardo) << c.parametro;
        EXPECT_EQ(primeroNoCero(s.r, impulso + 1), impulso + c.retardo) << c.parametro;
    }
}

// One hop per beat at the top of the control: the first goes right, and every hop goes to
// the other side. An impulse in the middle of each beat shows the side.
TEST(EfectoSpaceHop, SaltaDeUnLadoAlOtro) {
    auto e = con<EfectoSpaceHop>(1);
    e->ponerActivo(true);
    Estereo s(8 * 22050);
    for (int b = 0; b < 8; ++b)
        s.l[b * 22050 + 11025] = s.r[b * 22050 + 11025] = 0.5f;
    renderizar(*e, s, 120, 0);
    for (int b = 0; b < 8; ++b) {
        const int i = b * 22050 + 11025;
        const bool derecha = b % 2 == 0;
        EXPECT_GT(derecha ? s.r[i] - s.l[i] : s.l[i] - s.r[i], 0.1f) << "beat " << b;
    }
}

// A constant input comes out with the buzz's gain: 0.78 ± 0.22, twelve times per beat.
TEST(EfectoBumbleBee, ZumbaDoceVecesPorBeat) {
    for (float parametro : {0.0f, 1.0f}) {
        auto e = con<EfectoBumbleBee>(parametro);
        e->ponerActivo(true);
        Estereo s(22050, 1, 1);
        renderizar(*e, s, 120, 0.3, 100);
        for (int i = 1024; i < s.frames(); ++i) {
            const double fase = fxFrac(12 * (0.3 + i * bps));
            const double g = 0.78 + 0.22 * std::sin(2 * M_PI * fase);
            ASSERT_NEAR(s.l[i], g, 1e-4) << i;
            ASSERT_NEAR(s.r[i], g, 1e-4) << i;
        }
    }
}

} // namespace
} // namespace tarvela
