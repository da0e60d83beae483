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

// The effects of the Slice, Juggle, Extra, Instant and AV packages.
const char* const nombres[] = {
    "Time travel", "Space hop", "Trippple trap", "Snare gun", "Bumble bee", "Looper",
    "Complexer",   "Uhnk uhnk", "Bass gun",      "Wake up",   "Chromatic",  "Freestyle",
    "Shuffle",     "UFO",       "Riser",         "Waves",     "Absorb",     "Drift",
    "Sway",        "Crush",     "Punch",         "Twist",     "Echo AV",    "Strobe AV",
    "Crush AV",    "Magnet AV", "Reverb AV",
};

// Three seconds of a tone, noise and a kick on every beat at 120 bpm.
Estereo senal() {
    Estereo s(3 * 44100);
    FXAzar azar(7);
    for (int i = 0; i < s.frames(); ++i) {
        const int enBeat = i % 22050;
        const float bombo = enBeat < 4000 ? std::sin(enBeat * 0.009f) * (1 - enBeat / 4000.0f) : 0;
        s.l[i] = 0.3f * std::sin(i * 0.0313f) + 0.1f * azar.bip() + 0.5f * bombo;
        s.r[i] = 0.3f * std::sin(i * 0.0257f) + 0.1f * azar.bip() + 0.5f * bombo;
    }
    return s;
}

TEST(EfectosEnMarcha, ApagadoDejaElAudioIntacto) {
    const Estereo original = senal();
    for (const char* nombre : nombres) {
        auto e = CatalogoFX::crear(nombre);
        ASSERT_NE(e, nullptr) << nombre;
        EXPECT_EQ(e->nombre(), nombre);
        e->ponerParametro(0.7f);
        e->ponerMezcla(0.6f);
        Estereo s = original;
        renderizar(*e, s, 120, 0.37, 512);
        EXPECT_EQ(s.l, original.l) << nombre;
        EXPECT_EQ(s.r, original.r) << nombre;
    }
}

// Off for a second (the slice effects record it), then on for two, at the bottom, the
// middle and the top of the control: every output sample is finite and bounded.
TEST(EfectosEnMarcha, EncendidoDaSalidaFinita) {
    const Estereo original = senal();
    for (const char* nombre : nombres) {
        for (float parametro : {0.0f, 0.5f, 1.0f}) {
            auto e = CatalogoFX::crear(nombre);
            ASSERT_NE(e, nullptr) << nombre;
            e->ponerParametro(parametro);
            Estereo s = original;
            const double beat = renderizar(*e, s, 120, 0, 512, 0, 44100);
            e->ponerActivo(true);
            renderizar(*e, s, 120, beat, 512, 44100);
            bool cambia = false;
            for (int i = 0; i < s.frames(); ++i) {
                ASSERT_TRUE(std::isfinite(s.l[i]) && std::isfinite(s.r[i]))
                    << nombre << " " << parametro << " frame " << i;
                ASSERT_LT(std::fabs(s.l[i]) + std::fabs(s.r[i]), 8)
                    << nombre << " " << parametro << " frame " << i;
                cambia = cambia || s.l[i] != original.l[i];
            }
            // Only the swing at zero passes its input untouched.
            if (std::string(nombre) != "Shuffle" || parametro != 0) {
                EXPECT_TRUE(cambia) << nombre;
            }
        }
    }
}

} // namespace
} // namespace tarvela
