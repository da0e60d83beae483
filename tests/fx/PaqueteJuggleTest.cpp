#include "fx/PaqueteJuggle.h"
#include "fx/utilidadesFX.h"

#include "CintaPrueba.h"
#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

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
using pruebas::rampaConUno;
using pruebas::renderizar;

// A one-beat loop (control 0.5) switched on early in a beat loops from that beat's start;
// switched on late (past 0.75 of it) it plays live to the next beat plus one loop, then
// loops from that beat. It then holds still however long it runs.
TEST(EfectoLooper, BucleSobreLaRejillaSinDeriva) {
    struct Caso {
        double beatEncendido;
        int beatInicio; // the grid point the loop starts on
    } casos[] = {{6.25, 6}, {6.8, 7}, {5.1, 5}};
    for (const auto& c : casos) {
        auto e = con<EfectoLooper>(0.5f);
        const int encendido = static_cast<int>(c.beatEncendido / bps);
        Estereo s = rampaConUno(encendido + 20 * 44100);
        encenderYRenderizar(*e, s, 120, beat0, encendido);
        const double origen = c.beatInicio * 22050 + 0.3; // on the tape
        const int fin = static_cast<int>(std::ceil(origen + 22050));
        for (int i = encendido + 441; i < fin; ++i)
            ASSERT_NEAR(fuente(s, i), i, 1e-3) << c.beatEncendido << " frame " << i;
        for (int i = fin; i < s.frames(); ++i) {
            const int enBucle = (i - fin) % 22050;
            if (enBucle < fundido) continue;
            ASSERT_NEAR(fuente(s, i), origen + enBucle, 1e-2) << c.beatEncendido << " frame " << i;
        }
    }
}

// Turning the control down shortens the loop at its next turn; turning it up cannot make
// it longer than the one beat captured.
TEST(EfectoLooper, ElControlAcortaPeroNoAlarga) {
    auto e = con<EfectoLooper>(0.5f);
    const double origen = 4 * 22050 + 0.3;
    const auto frame = [](double beat) { return static_cast<int>(beat / bps); };
    Estereo s = rampaConUno(frame(16));
    const auto alcance = [&](int desde, int hasta) { // furthest into the loop read
        double mayor = 0;
        for (int i = desde; i < hasta; ++i)
            mayor = std::max(mayor, fuente(s, i) - origen);
        return mayor;
    };
    renderizar(*e, s, 120, beat0, 512, 0, frame(4.1));
    e->ponerActivo(true);
    double beat = renderizar(*e, s, 120, beat0 + frame(4.1) * bps, 512, frame(4.1), frame(7.5));
    EXPECT_NEAR(alcance(frame(6), frame(7.5)), 22050, 2);
    e->ponerParametro(0); // a quarter beat
    beat = renderizar(*e, s, 120, beat, 512, frame(7.5), frame(11.5));
    EXPECT_NEAR(alcance(frame(8.5), frame(11.5)), 5512.5, 2);
    e->ponerParametro(1); // four beats, but only one was captured
    renderizar(*e, s, 120, beat, 512, frame(11.5), s.frames());
    EXPECT_NEAR(alcance(frame(13), s.frames()), 22050, 2);
    for (int i = frame(8.5); i < s.frames(); i += 11)
        ASSERT_GE(fuente(s, i), origen - 1) << i;
}

// Groups of eight slices: positions 0, 1, 3 and 5 play live, 2 replays slice 0, 4 and 6
// replay slice 2 and 7 replays slice 6. Slices before beat 0 keep the same order.
TEST(EfectoComplexer, ReordenaEnGruposDeOcho) {
    constexpr int retrasos[] = {0, 0, 2, 0, 2, 0, 4, 1}; // in slices
    for (float parametro : {0.0f, 1.0f}) {
        const double beats = parametro == 0 ? 0.25 : 1;
        auto e = con<EfectoComplexer>(parametro);
        const double atras = -20.0;
        const int encendido = 6 * 44100;
        Estereo s = rampaConUno(encendido + 10 * 44100);
        encenderYRenderizar(*e, s, 120, atras + beat0, encendido);
        const double largo = beats / bps;
        int comprobados = 0;
        for (int64_t k = fxPiso((atras + encendido * bps) / beats) + 1;; ++k) {
            const int inicio = static_cast<int>(std::ceil((k * beats - atras) / bps + 0.3));
            if (inicio + largo >= s.frames()) break;
            const double retraso = retrasos[fxMod(k, 8)] * largo;
            for (int i = inicio + fundido; i < inicio + largo - 1; i += 7)
                ASSERT_NEAR(fuente(s, i), i - retraso, 1e-3) << parametro << " slice " << k;
            ++comprobados;
        }
        EXPECT_GT(comprobados, 16) << parametro;
    }
}

// Each beat starts at a gain of 1 - k (0.45 at the bottom of the control, 0.03 at the top)
// and is back to 1 from 0.6 of the beat. A constant input shows the gain, lifted 1.3 times
// by the bass boost.
TEST(EfectoUhnkUhnk, BombeaEnCadaBeat) {
    for (float parametro : {0.0f, 1.0f}) {
        const float k = 0.42f * parametro + 0.55f;
        auto e = con<EfectoUhnkUhnk>(parametro);
        e->ponerActivo(true);
        Estereo s(4 * 22050, 0.5f, 0.5f);
        renderizar(*e, s, 120, beat0);
        for (int b = 1; b < 4; ++b) {
            float menor = 2;
            for (int i = b * 22050; i < b * 22050 + 2000; ++i)
                menor = std::min(menor, s.l[i] / 0.65f);
            EXPECT_GE(menor, 1 - k) << parametro;
            EXPECT_LT(menor, 1 - 0.92f * k) << parametro; // the gain lags its target a little
            EXPECT_NEAR(s.l[b * 22050 + 6615] / 0.65f, 1 - k / 4, 0.01) << parametro; // 0.3
            for (int i = b * 22050 + 14330; i < (b + 1) * 22050; ++i)
                ASSERT_NEAR(s.l[i] / 0.65f, 1, 1e-3) << parametro << " frame " << i;
        }
    }
}

// Only the bass stutters: in each group of four slices the first plays its bass live and
// the others repeat it at 0.95, saturated; the gate closes the last fifth of every slice.
// Each slice of the input holds its own constant level, so the bass of slice 0 is heard.
TEST(EfectoBassGun, RepiteElBajoDelPrimerTrozo) {
    const auto nivel = [](int64_t k) { return 0.04f * static_cast<float>(1 + fxMod(k, 7)); };
    for (float parametro : {0.0f, 1.0f}) {
        const double beats = parametro == 0 ? 1.0 / 16 : 0.25;
        const double largo = beats / bps;
        auto e = con<EfectoBassGun>(parametro);
        const int encendido = 22050;
        Estereo s(encendido + 4 * 22050);
        for (int i = 0; i < s.frames(); ++i)
            s.l[i] = s.r[i] = nivel(fxPiso((beat0 + i * bps) / beats));
        encenderYRenderizar(*e, s, 120, beat0, encendido);
        for (int64_t k = fxPiso((beat0 + encendido * bps) / beats) + 4;; ++k) {
            const int inicio = inicioTrozo(k, largo);
            if (inicio + largo >= s.frames()) break;
            const int64_t b = fxMod(k, 4);
            const float g = b == 0 ? 1.0f : 0.95f;
            const float esperado = 0.9f * fxSat(2.4f * g * nivel(k - b));
            EXPECT_NEAR(s.l[inicio + static_cast<int>(0.5 * largo)], esperado, 2e-3)
                << parametro << " slice " << k;
            if (parametro == 1) {
                EXPECT_NEAR(s.l[inicio + static_cast<int>(0.99 * largo)], 0, 2e-3) << k;
            }
        }
    }
}

class WakeUpVisible : public EfectoWakeUp {
public:
    WakeUpVisible() : EfectoWakeUp(44100) {}
    double progreso() const { return prog; }
};

// The build-up lasts 8 bars at the bottom of the control, 1 bar at the top, counted from
// the moment it is switched on, and starts again at every activation.
TEST(EfectoWakeUp, SubeEnCompasesEnteros) {
    struct Caso {
        float parametro;
        double beats;
    } casos[] = {{0, 32}, {0.3f, 16}, {0.6f, 8}, {1, 4}};
    for (const auto& c : casos) {
        for (int vez = 0; vez < 2; ++vez) {
            WakeUpVisible e;
            e.ponerParametro(c.parametro);
            e.ponerActivo(true);
            const int antes = static_cast<int>((c.beats - 0.05) / bps);
            Estereo s(static_cast<int>((c.beats + 0.05) / bps));
            renderizar(e, s, 120, 1.3, 512, 0, antes);
            EXPECT_LT(e.progreso(), 1) << c.parametro;
            EXPECT_GT(e.progreso(), 0.98) << c.parametro;
            renderizar(e, s, 120, 1.3 + antes * bps, 512, antes);
            EXPECT_EQ(e.progreso(), 1) << c.parametro;
        }
    }
}

class ChromaticVisible : public EfectoChromatic {
public:
    ChromaticVisible() : EfectoChromatic(44100) {}
    float laRazon() const { return razon; }
};

// Over eight beats the pitch climbs 0 to 4 steps and comes back; a step is 1, 2 or 3
// semitones, so the top of the control reaches an octave on beat slot 4. Beat slot 0
// passes the input untransposed.
TEST(EfectoChromatic, EscaleraSobreOchoBeats) {
    constexpr int pasos[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (const auto& [parametro, semitonos] : {std::pair{0.0f, 1}, {0.5f, 2}, {1.0f, 3}}) {
        ChromaticVisible e;
        e.ponerParametro(parametro);
        e.ponerActivo(true);
        Estereo s(22050 / 2);
        double beat = 7.02;
        for (int b = 0; b < 9; ++b) {
            for (int i = 0; i < s.frames(); ++i)
                s.l[i] = s.r[i] = std::sin(i * 0.05f);
            const Estereo entrada = s;
            beat = renderizar(e, s, 120, beat, 512) + 0.5;
            const int slot = (7 + b) % 8;
            EXPECT_EQ(e.laRazon(), std::exp2(semitonos * pasos[slot] / 12.0f))
                << parametro << " slot " << slot;
            if (slot == 0) {
                EXPECT_EQ(std::vector<float>(s.l.begin() + 2048, s.l.end()),
                          std::vector<float>(entrada.l.begin() + 2048, entrada.l.end()));
            }
        }
    }
}

// Each slice plays live (about 40 %), repeats one of the slices of the last two beats
// (at most eight back), or plays the last slice backwards (about 14 %).
TEST(EfectoFreestyle, EligeEntreLosUltimosTrozos) {
    struct Caso {
        float parametro;
        double beats;
        int atras; // how many slices back it may reach
        int trozos;
    } casos[] = {{0, 0.125, 8, 240}, {0.5f, 0.25, 8, 160}, {1, 0.5, 4, 80}};
    for (const auto& c : casos) {
        auto e = con<EfectoFreestyle>(c.parametro);
        const double largo = c.beats / bps;
        const int encendido = 44100;
        Estereo s = rampaConUno(static_cast<int>(encendido + (c.trozos + 2) * largo));
        encenderYRenderizar(*e, s, 120, beat0, encendido);
        std::map<int, int> cuenta; // slices back, 0 live, -1 backwards
        for (int64_t k = fxPiso((beat0 + encendido * bps) / c.beats) + 2;; ++k) {
            const int inicio = inicioTrozo(k, largo);
            if (inicio + largo >= s.frames()) break;
            const int i = inicio + fundido + 10;
            if (std::fabs(fuente(s, i) - (2.0 * inicio - i)) < 1e-3) {
                ++cuenta[-1];
                continue;
            }
            const double atras = (i - fuente(s, i)) / largo;
            ASSERT_NEAR(atras, std::round(atras), 1e-6) << c.parametro << " slice " << k;
            ++cuenta[static_cast<int>(std::round(atras))];
        }
        EXPECT_EQ(cuenta.rbegin()->first, c.atras) << c.parametro;
        EXPECT_EQ(static_cast<int>(cuenta.size()), c.atras + 2) << c.parametro;
        EXPECT_NEAR(cuenta[0], 0.4 * c.trozos, 0.15 * c.trozos) << c.parametro;
        EXPECT_NEAR(cuenta[-1], 0.14 * c.trozos, 0.1 * c.trozos) << c.parametro;
    }
}

// At zero the swing passes its input untouched. At the top the on-beat sixteenth plays
// live, then a gap of 1/12 beat, then the off-beat sixteenth 1/12 beat (1837.5 frames) late.
TEST(EfectoShuffle, RetrasaLaSemicorcheaDebil) {
    {
        auto e = con<EfectoShuffle>(0);
        Estereo s = rampaConUno(4 * 22050);
        const Estereo entrada = s;
        encenderYRenderizar(*e, s, 120, beat0, 22050);
        for (int i = 22050 + 441; i < s.frames(); ++i) {
            ASSERT_EQ(s.l[i], entrada.l[i]) << i;
            ASSERT_EQ(s.r[i], entrada.r[i]) << i;
        }
    }
    auto e = con<EfectoShuffle>(1);
    Estereo s = rampaConUno(6 * 22050);
    encenderYRenderizar(*e, s, 120, beat0, 22050);
    for (int octavo = 4; octavo < 12; ++octavo) {
        const int inicio = inicioTrozo(octavo, 11025);
        EXPECT_NEAR(fuente(s, inicio + 2756), inicio + 2756, 1e-2) << octavo;
        EXPECT_LT(s.r[inicio + 5512 + 919], 1e-3f) << octavo;
        const int tarde = inicio + 5512 + 1838 + fundido + 1000;
        EXPECT_NEAR(fuente(s, tarde), tarde - 1837.5, 1e-2) << octavo;
    }
}

} // namespace
} // namespace tarvela
