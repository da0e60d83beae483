// Every effect of the Resonate, Modulate and Warp packages, created by name from the
// catalogue: it runs on a musical test signal at any setting of its control without a
// non-finite sample, changes the sound while on, and leaves the audio bit-identical while
// off, before its first activation and after it has gone back to sleep.

#include "fx/CatalogoFX.h"
#include "fx/FXAzar.h"

#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvela {
namespace {

using pruebas::Estereo;
using pruebas::renderizar;

const char* const nombres[] = {
    "Reverb",        "Beatverb",    "Gate panner",   "Gate masher",    "Sweep delay",
    "Stutter delay", "Quack delay", "Space flanger", "Filter machine", "Zeitgeist",
    "Tonalizer",     "Magnetizer",  "Tremolizer",    "Deep phaser",    "Vowel LFO",
    "Wobble",        "Beatwobble",  "Scratcher",     "Reactor",        "Deformer",
};

// A kick on every beat, a bass line, a chord and some hi-hat noise at 120 bpm.
Estereo senal(int frames) {
    Estereo s(frames);
    FXAzar azar;
    for (int i = 0; i < frames; ++i) {
        const double t = i / 44100.0, enBeat = std::fmod(t, 0.5);
        const double bombo = std::exp(-enBeat * 30) * std::sin(2 * M_PI * 55 * enBeat);
        const double bajo = 0.2 * std::sin(2 * M_PI * (i / 22050 % 2 ? 82.4 : 110) * t);
        const double acorde = 0.1 * (std::sin(2 * M_PI * 440 * t) + std::sin(2 * M_PI * 554.4 * t));
        const double hat = std::fmod(t, 0.25) < 0.03 ? 0.15 * azar.bip() : 0;
        s.l[i] = static_cast<float>(0.5 * bombo + bajo + acorde + hat);
        s.r[i] = static_cast<float>(0.5 * bombo + bajo - acorde + 0.7 * hat);
    }
    return s;
}

class PaquetesEnMarcha : public ::testing::TestWithParam<const char*> {};

TEST_P(PaquetesEnMarcha, SuenaFinitoConCualquierControl) {
    const Estereo original = senal(2 * 44100);
    for (float parametro : {0.0f, 0.5f, 1.0f}) {
        auto e = CatalogoFX::crear(GetParam());
        ASSERT_NE(e, nullptr);
        e->ponerParametro(parametro);
        e->ponerActivo(true);
        Estereo s = original;
        renderizar(*e, s, 120, -0.25);
        int distintos = 0;
        for (int i = 0; i < s.frames(); ++i) {
            ASSERT_TRUE(std::isfinite(s.l[i]) && std::isfinite(s.r[i]))
                << parametro << " frame " << i;
            ASSERT_LE(std::fabs(s.l[i]) + std::fabs(s.r[i]), 8) << parametro << " frame " << i;
            distintos += s.l[i] != original.l[i] || s.r[i] != original.r[i];
        }
        EXPECT_GT(distintos, s.frames() / 4) << parametro;
    }
}

TEST_P(PaquetesEnMarcha, ApagadoNoTocaElAudio) {
    const Estereo original = senal(44100);
    auto e = CatalogoFX::crear(GetParam());
    ASSERT_NE(e, nullptr);
    auto* base = dynamic_cast<EfectoBase*>(e.get());
    ASSERT_NE(base, nullptr);
    e->ponerParametro(0.7f);
    e->ponerMezcla(0.6f);
    Estereo s = original;
    double beat = renderizar(*e, s, 120, 0);
    EXPECT_EQ(s.l, original.l);
    EXPECT_EQ(s.r, original.r);

    // On for a while, then off: once asleep (after any tail) it is transparent again.
    e->ponerActivo(true);
    s = original;
    beat = renderizar(*e, s, 120, beat);
    e->ponerActivo(false);
    for (int i = 0; i < 10 && !base->dormido(); ++i) {
        s = original;
        beat = renderizar(*e, s, 120, beat);
    }
    ASSERT_TRUE(base->dormido());
    s = original;
    renderizar(*e, s, 120, beat);
    EXPECT_EQ(s.l, original.l);
    EXPECT_EQ(s.r, original.r);
}

INSTANTIATE_TEST_SUITE_P(ResonateModulateWarp, PaquetesEnMarcha, ::testing::ValuesIn(nombres),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

} // namespace
} // namespace tarvela
