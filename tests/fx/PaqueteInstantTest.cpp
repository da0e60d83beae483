#include "fx/PaqueteInstant.h"
#include "fx/CatalogoFX.h"
#include "fx/FXAzar.h"
#include "fx/PaqueteAV.h"
#include "fx/utilidadesFX.h"

#include "PruebaPaquete.h"
#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Estereo;
using pruebas::primeroNoCero;
using pruebas::rampa;
using pruebas::renderizar;
using pruebas::tramosIguales;

std::unique_ptr<EfectoBase> encendidoPorNombre(const char* nombre, float parametro) {
    auto e = CatalogoFX::crear(nombre);
    auto* base = dynamic_cast<EfectoBase*>(e.get());
    if (!base) return nullptr;
    e.release();
    std::unique_ptr<EfectoBase> b(base);
    b->ponerParametro(parametro);
    b->ponerActivo(true);
    return b;
}

// An impulse after the switch-on crossfade comes back once per delay: a sixteenth for
// "Punch", an eighth for "Absorb", a dotted eighth for "Drift", the echo's choice for
// "Echo AV", whose ping-pong brings an impulse on the right back on the left first.
TEST(PresetsDeEco, RetardoEnFrames) {
    struct Caso {
        const char* nombre;
        float parametro;
        double bpm;
        int izquierda, derecha; // first echo on each side
        bool soloDerecha;       // the impulse on the right channel only
    } casos[] = {
        {"Absorb", 0, 120, 11025, 11025, false},    {"Absorb", 1, 100, 13230, 13230, false},
        {"Drift", 0.5f, 120, 16537, 16537, false},  {"Punch", 1, 120, 5512, 5512, false},
        {"Punch", 0, 90, 7350, 7350, false},        {"Echo AV", 1, 120, 22050, 44100, true},
        {"Echo AV", 0.5f, 120, 11025, 22050, true},
    };
    for (const auto& c : casos) {
        auto e = encendidoPorNombre(c.nombre, c.parametro);
        ASSERT_NE(e, nullptr) << c.nombre;
        Estereo s(rampa + c.derecha + 10);
        s.r[rampa] = 1;
        if (!c.soloDerecha) s.l[rampa] = 1;
        renderizar(*e, s, c.bpm, 0);
        EXPECT_EQ(primeroNoCero(s.l, rampa + 1), rampa + c.izquierda) << c.nombre << c.parametro;
        EXPECT_EQ(primeroNoCero(s.r, rampa + 1), rampa + c.derecha) << c.nombre << c.parametro;
    }
}

// Switched off after a second of noise: the effects without a tail sleep as soon as they
// have faded out; those with one ring out to the end of their tail (with feedback at its
// highest they do not fall silent earlier), and "Space hop" falls silent before its 4 s.
TEST(ColasInstantYAV, DuracionTrasApagar) {
    struct Caso {
        const char* nombre;
        float parametro;
        double desde, hasta; // seconds after switching off by which it sleeps
    } casos[] = {
        {"Drift", 1, 5, 5.05},        {"Punch", 1, 4, 4.05},        {"Punch", 0, 4, 4.05},
        {"Twist", 1, 3, 3.05},        {"Echo AV", 1, 5, 5.05},      {"Reverb AV", 1, 6, 6.05},
        {"Absorb", 1, 0.3, 5.05},     {"Space hop", 0, 0.3, 4},     {"Sway", 0.5f, 0, 0.02},
        {"Crush", 0.5f, 0, 0.02},     {"Strobe AV", 0.5f, 0, 0.02}, {"Crush AV", 0.5f, 0, 0.02},
        {"Magnet AV", 0.5f, 0, 0.02},
    };
    for (const auto& c : casos) {
        auto e = encendidoPorNombre(c.nombre, c.parametro);
        ASSERT_NE(e, nullptr) << c.nombre;
        Estereo s(44100);
        FXAzar azar;
        for (int i = 0; i < s.frames(); ++i) {
            s.l[i] = 0.5f * azar.bip();
            s.r[i] = 0.5f * azar.bip();
        }
        double beat = renderizar(*e, s, 120, 0);
        e->ponerActivo(false);
        int frames = 0;
        while (!e->dormido() && frames < 8 * 44100) {
            Estereo silencio(512);
            beat = renderizar(*e, silencio, 120, beat);
            frames += 512;
        }
        EXPECT_GE(frames / 44100.0, c.desde) << c.nombre << " " << c.parametro;
        EXPECT_LE(frames / 44100.0, c.hasta) << c.nombre << " " << c.parametro;
    }
}

class SwayVisible : public EfectoSway {
public:
    SwayVisible(float control) : EfectoSway(44100) { p = control; }
    using EfectoFlanger::retardos;
};

// "Sway" sweeps between 0.8 and 7 ms over 1, 2 or 4 beats, the right channel half a sweep
// ahead of the left.
TEST(EfectoSway, BarridoLentoYOpuesto) {
    const float dMin = 0.8f * 44.1f, dMax = 7.0f * 44.1f;
    struct Caso {
        float p;
        double beat;
        float l, r;
    } casos[] = {{0.5f, 0, dMin, dMax},
                 {0.5f, 1, dMax, dMin},
                 {0.5f, 2, dMin, dMax},
                 {0, 0.5, dMax, dMin},
                 {1, 2, dMax, dMin},
                 {1, 4, dMin, dMax},
                 {0.5f, 0.5, dMin + (dMax - dMin) / 4, dMin + (dMax - dMin) / 4}};
    for (const auto& c : casos) {
        const MarcoFX d = SwayVisible(c.p).retardos(c.beat);
        EXPECT_NEAR(d.l, c.l, 1e-3) << c.p << " beat " << c.beat;
        EXPECT_NEAR(d.r, c.r, 1e-3) << c.p << " beat " << c.beat;
    }
}

// "Crush" keeps 8 bits and holds nothing at the bottom of the control, 3 bits held for
// 30 frames at the top.
TEST(EfectoCrush, BitsYRetencion) {
    struct Caso {
        float parametro, entrada, salida;
    } casos[] = {
        {0, 0.3f, 38.0f / 128 * 0.9f}, {1, 0.3f, 0.25f * 0.9f}, {0, -0.7f, -90.0f / 128 * 0.9f}};
    for (const auto& c : casos) {
        auto e = encendidoPorNombre("Crush", c.parametro);
        Estereo s(rampa + 100, c.entrada, c.entrada);
        renderizar(*e, s, 120, 0);
        EXPECT_FLOAT_EQ(s.l.back(), c.salida) << c.parametro << " " << c.entrada;
    }
    for (const auto& [parametro, retencion] : {std::pair{0.0f, 1}, std::pair{1.0f, 30}}) {
        auto e = encendidoPorNombre("Crush", parametro);
        Estereo s(rampa + 30 * 20);
        for (int i = 0; i < s.frames(); ++i) // steps of the coarsest quantiser
            s.l[i] = s.r[i] = 0.25f * (i % 7) - 0.75f;
        renderizar(*e, s, 120, 0);
        const std::vector<int> largos = tramosIguales(s.l, rampa);
        ASSERT_GT(largos.size(), 3u);
        for (size_t i = 1; i < largos.size(); ++i)
            EXPECT_EQ(largos[i], retencion) << parametro;
    }
}

// Every slice plays the input just before it backwards, at 0.8, and that comes back one
// slice later through the echo at 0.55 × 0.8. Half-beat slices at 120 bpm: 11025 frames.
TEST(EfectoTwist, EcoAlReves) {
    auto e = encendidoPorNombre("Twist", 0.5f);
    constexpr int trozo = 11025, impulso = trozo + 3000;
    Estereo s(5 * trozo);
    s.l[impulso] = s.r[impulso] = 1;
    renderizar(*e, s, 120, 0.3 / 22050);
    const int alReves = 2 * 2 * trozo - impulso; // mirrored on the next slice's start
    EXPECT_FLOAT_EQ(s.l[impulso], 0.2f);
    for (int i = impulso + 1; i < alReves; ++i)
        ASSERT_EQ(s.l[i], 0) << i;
    EXPECT_NEAR(s.l[alReves], 0.8f, 1e-6);
    EXPECT_NEAR(s.r[alReves], 0.8f, 1e-6);
    EXPECT_NEAR(s.l[alReves + trozo], 0.55f * 0.8f, 1e-6);
}

} // namespace
} // namespace tarvela
