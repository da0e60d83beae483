// Fingerprints of whole analyses of generated inputs, recorded once: every bit of every
// result (tempo, beats, key, loudness, bands, peaks, audible range, onset envelopes) must
// stay the same whenever the way the analysis is computed changes. The inputs cross every
// block and frame size at odd lengths. In one the loudest band level comes late among many
// nearly equal ones, so that many onset frames are measured twice; another rises steadily
// to its end. The values hold for x86-64 with the libm and FFTW of this system's packages.

#include "analysis/Analisis.h"
#include "analysis/AnalisisMusical.h"
#include "analysis/Golpes.h"
#include "analysis/SenalMono.h"
#include "analysis/faseGolpes.h"
#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "soporte/FuentePrueba.h"
#include "soporte/Huella.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Huella;

uint64_t huella(const Analisis& a) {
    Huella h;
    h << a.bpm << a.primerBeat << a.picos << a.bandas << a.duracion << a.tonica << a.menor
      << a.confianzaTono << a.lufs << a.inicioAudible << a.finAudible << a.beats;
    return h.valor();
}

uint64_t huella(const Golpes& g) {
    Huella h;
    h << g.todo << g.bajo << g.bombo << g.caja << g.fs << g.desfase;
    return h.valor();
}

uint64_t huella(const ResultadoMusical& r) {
    Huella h;
    h << r.tonica << r.menor << r.confianza << r.bandas << r.volumenRMSdB << r.inicioAudible
      << r.finAudible;
    return h.valor();
}

// A deterministic noise in −1 … 1.
struct Ruido {
    uint32_t s = 12345;
    double operator()() {
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / 8388608.0 - 1.0;
    }
};

// A kick on every beat, a noisy hat between beats and a chord, at `nivel(t)`.
template <typename Nivel>
double musica(double t, double bpm, std::span<const double> acorde, double ruido, Nivel nivel) {
    const double P = 60 / bpm;
    const double fase = std::fmod(t, P);
    double v = 0.5 * std::sin(2 * std::numbers::pi * 55 * t) * std::exp(-20 * fase);
    v += 0.15 * ruido * std::exp(-60 * std::fmod(t + P / 2, P));
    for (const double f : acorde)
        v += 0.07 * std::sin(2 * std::numbers::pi * f * t);
    return v * nivel(t);
}

int16_t muestra16(double v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
}

std::shared_ptr<const FuentePCM> pistaRitmo() {
    // 124 BPM in A major, 1.5 s of silence first and a fade over the last 5 s.
    constexpr int64_t frames = 44100 * 95 + 12345;
    const double fin = static_cast<double>(frames) / 44100;
    static constexpr double acorde[] = {220, 277.18, 329.63};
    Ruido r;
    return pruebas::fuentePrueba("ritmo", frames, [&](int64_t k) {
        const double t = static_cast<double>(k) / 44100;
        const double v = musica(t, 124, acorde, r(), [&](double t) {
            return t < 1.5 ? 0.0 : std::min(1.0, (fin - t) / 5);
        });
        return std::pair{muestra16(v), muestra16(0.9 * v)};
    });
}

std::shared_ptr<const FuentePCM> pistaCreciente() {
    // 97 BPM in F minor, rising from very quiet to loud over the whole track.
    constexpr int64_t frames = 44100 * 61 + 777;
    const double fin = static_cast<double>(frames) / 44100;
    static constexpr double acorde[] = {174.61, 207.65, 261.63};
    Ruido r;
    return pruebas::fuentePrueba("creciente", frames, [&](int64_t k) {
        const double t = static_cast<double>(k) / 44100;
        const double v = musica(t, 97, acorde, r(),
                                [&](double t) { return 0.001 + 0.9 * std::pow(t / fin, 3); });
        return std::pair{muestra16(v), muestra16(0.8 * v)};
    });
}

std::shared_ptr<const FuentePCM> pistaRuido(const std::string& nombre, int64_t frames) {
    Ruido r;
    return pruebas::fuentePrueba(nombre, frames, [&](int64_t) {
        return std::pair{muestra16(0.3 * r()), muestra16(0.3 * r())};
    });
}

TEST(HuellaAnalisis, PistasDecodificadas) {
    struct Caso {
        const char* nombre;
        std::shared_ptr<const FuentePCM> pista;
        uint64_t analisis, golpes;
    };
    const Caso casos[] = {
        {"ritmo", pistaRitmo(), 0xf85422b3a0c81cf8, 0x17bf82f87551b519},
        {"creciente", pistaCreciente(), 0xf78320fa7a36a347, 0xa7a9eba828631c42},
        {"silencio",
         pruebas::fuentePrueba("silencio", 44100 * 20 + 3,
                               [](int64_t) { return std::pair<int16_t, int16_t>{}; }),
         0x1ba8f50d2f05e299, 0xad0ff3a3035fcc13},
        {"corta", pistaRuido("corta", 1000), 0x11f7786fac97e1ff, 0x7710a5796180ab30},
        {"justa", pistaRuido("justa", 16476), 0x4602dbd1b7561c93, 0x7588fa4e49ee8638},
        {"breve", pistaRuido("breve", 7001), 0x46e32c03a21f6164, 0xcdf23ac5404ed111},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Analisis a = analizar(*c.pista, Rutas::clave(c.pista->url()));
        EXPECT_EQ(huella(a), c.analisis);
        EXPECT_EQ(huella(envolventeGolpes(SenalMono(*c.pista), 44100)), c.golpes);
    }

    // Beats 50 ms ahead of the kicks are moved onto them.
    std::vector<double> beats;
    for (double t = 4 * 60.0 / 124; t < 85; t += 60.0 / 124)
        beats.push_back(t - 0.05);
    Huella h;
    h << alinearConGolpes(beats, SenalMono(*casos[0].pista), 44100);
    EXPECT_EQ(h.valor(), 0x9466be98a3115504u);
}

// Other sample rates reach the paths a decoded track never takes (no decimation for the
// key at 8000 Hz, a factor of 2 at 22050 Hz).
TEST(HuellaAnalisis, OtrasFrecuencias) {
    struct Caso {
        double sr;
        uint64_t musical, golpes;
    };
    const Caso casos[] = {{8000, 0xc1169c2cddeab8b5, 0xe4629982022f0f85},
                          {22050, 0xf89edc8bd266c4d6, 0xbda302b315dfb5b6},
                          {48000, 0x5b53eaf3ada1e331, 0x78eaa4bfde0f0082}};
    static constexpr double acorde[] = {196, 246.94, 293.66};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sr);
        Ruido r;
        std::vector<float> x(static_cast<size_t>(c.sr * 31.3));
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = static_cast<double>(i) / c.sr;
            x[i] = static_cast<float>(musica(t, 131, acorde, r(), [](double) { return 0.8; }));
        }
        const ResultadoMusical m =
            AnalisisMusical::analizar(x.data(), static_cast<int64_t>(x.size()), c.sr, 100);
        const Golpes g = envolventeGolpes(x, c.sr);
        EXPECT_EQ(huella(m), c.musical);
        EXPECT_EQ(huella(g), c.golpes);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
