// Every effect of the catalogue, created by its display name, on a musical test signal at
// 120 bpm: while off it leaves the audio bit-identical, before its first activation and
// again once it has gone back to sleep; switched on after a second of listening (the tape
// effects record it) it gives finite, bounded output at the bottom, middle and top of its
// control, and changes the sound.

#include "fx/CatalogoFX.h"
#include "fx/FXAzar.h"

#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Estereo;
using pruebas::renderizar;

constexpr int segundo = 44100;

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

std::vector<std::string> nombres() {
    std::vector<std::string> n;
    for (const TipoFX& t : CatalogoFX::todos())
        n.emplace_back(t.nombre());
    return n;
}

// How many frames of the two switched-on seconds an effect must change: a quarter, as a
// rule. The swing at zero passes its input untouched by design. The looper at a long loop
// replays, within two seconds, only what it has just heard live.
int cambiosMinimos(const std::string& nombre, float parametro) {
    if (nombre == "Shuffle" && parametro == 0) return 0;
    if (nombre == "Looper") return 1;
    return segundo / 2;
}

class CatalogoEnMarcha : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogoEnMarcha, EncendidoSuenaFinitoConCualquierControl) {
    const Estereo original = senal(3 * segundo);
    for (float parametro : {0.0f, 0.5f, 1.0f}) {
        auto e = CatalogoFX::crear(GetParam());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->nombre(), GetParam());
        e->ponerParametro(parametro);
        Estereo s = original;
        const double beat = renderizar(*e, s, 120, -0.25, 512, 0, segundo);
        e->ponerActivo(true);
        renderizar(*e, s, 120, beat, 512, segundo);
        int distintos = 0;
        for (int i = 0; i < s.frames(); ++i) {
            ASSERT_TRUE(std::isfinite(s.l[i]) && std::isfinite(s.r[i]))
                << parametro << " frame " << i;
            ASSERT_LE(std::fabs(s.l[i]) + std::fabs(s.r[i]), 8) << parametro << " frame " << i;
            distintos += s.l[i] != original.l[i] || s.r[i] != original.r[i];
        }
        EXPECT_GE(distintos, cambiosMinimos(GetParam(), parametro)) << parametro;
    }
}

TEST_P(CatalogoEnMarcha, ApagadoNoTocaElAudio) {
    const Estereo original = senal(segundo);
    auto e = CatalogoFX::crear(GetParam());
    ASSERT_NE(e, nullptr);
    auto* base = dynamic_cast<EfectoBase*>(e.get());
    ASSERT_NE(base, nullptr);
    e->ponerParametro(0.7f);
    e->ponerMezcla(0.6f);
    Estereo s = original;
    double beat = renderizar(*e, s, 120, 0.37);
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

INSTANTIATE_TEST_SUITE_P(Todos, CatalogoEnMarcha, ::testing::ValuesIn(nombres()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

} // namespace
} // namespace tarvela
