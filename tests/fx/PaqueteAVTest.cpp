/*
 * Renders catalogue effects created by name into stereo buffers at 120 bpm and checks the samples.
 * One test feeds a constant signal, so the output shows the strobe's gain directly; the other runs
 * paired names over copies of one signal and compares the results.
 */
#include "fx/CatalogoFX.h"
#include "fx/FXAzar.h"
#include "fx/utilidadesFX.h"

#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Estereo;
using pruebas::renderizar;

constexpr double bps = 120 / (60.0 * 44100); // beats per frame at 120 bpm

// "Strobe AV" opens for the first 40 % of every 1/32, 1/16 or 1/8 beat.
TEST(EfectoStrobeAV, AbreCuarentaPorCiento) {
    struct Caso {
        float parametro;
        double periodo;
    } casos[] = {{0, 1.0 / 32}, {0.5f, 1.0 / 16}, {1, 1.0 / 8}};
    for (const auto& c : casos) {
        auto e = CatalogoFX::crear("Strobe AV");
        e->ponerParametro(c.parametro);
        e->ponerActivo(true);
        Estereo s(44100, 1, 1);
        renderizar(*e, s, 120, 0);
        // Starts at 1024 to leave the switch-on transition out of the checks.
        for (int i = 1024; i < s.frames(); ++i) {
            const double fase = fxFrac(i * bps / c.periodo);
            // Samples late in each half, once the edges have settled: at 1/32 beat a period is
            // about 689 frames, so 0.3 is some 207 frames after opening and 0.9 some 345 after
            // closing at 0.4.
            if (fase > 0.3 && fase < 0.4) {
                ASSERT_GT(s.l[i], 0.95f) << c.parametro << " " << i;
            } else if (fase > 0.9) {
                ASSERT_LT(s.l[i], 0.01f) << c.parametro << " " << i;
            }
        }
    }
}

// The AV effects that share another effect's sound give exactly its output.
TEST(EfectosAV, SuenanComoSuOriginal) {
    struct Caso {
        const char* av;
        const char* original;
    } casos[] = {{"Crush AV", "Bit crusher"}, {"Magnet AV", "Magnetizer"}, {"Reverb AV", "Reverb"}};
    Estereo senal(2 * 44100);
    FXAzar azar;
    for (int i = 0; i < senal.frames(); ++i) {
        senal.l[i] = 0.4f * std::sin(i * 0.02f) + 0.2f * azar.bip();
        senal.r[i] = 0.4f * std::sin(i * 0.03f) + 0.2f * azar.bip();
    }
    for (const auto& c : casos) {
        Estereo a = senal, b = senal;
        // The pairs hold pointers, so rendering overwrites `a` and `b` themselves.
        for (auto [nombre, s] : {std::pair{c.av, &a}, std::pair{c.original, &b}}) {
            auto e = CatalogoFX::crear(nombre);
            ASSERT_NE(e, nullptr) << nombre;
            e->ponerParametro(0.6f);
            e->ponerActivo(true);
            // The returned beat feeds the second call, keeping the grid continuous across the
            // switch-off.
            const double beat = renderizar(*e, *s, 120, 0.2, 512, 0, 44100);
            e->ponerActivo(false); // and the tail, where there is one
            renderizar(*e, *s, 120, beat, 512, 44100);
        }
        // Whole buffers must match exactly, with no tolerance.
        EXPECT_EQ(a.l, b.l) << c.av;
        EXPECT_EQ(a.r, b.r) << c.av;
    }
}

} // namespace
} // namespace tarvela
