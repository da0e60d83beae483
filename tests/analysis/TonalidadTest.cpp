#include "analysis/AnalisisMusical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double sr = 44100;
constexpr double pi = std::numbers::pi;

// A triad on each tonic gives that major key, with the same scores whatever the tonic:
// 0.834 for the key, 0.760 for the relative minor of its third, confidence 0.307.
TEST(Tonalidad, ChromaDeUnaTriadaMayor) {
    for (int t = 0; t < 12; ++t) {
        std::array<double, 12> c{};
        c[t] = c[(t + 4) % 12] = c[(t + 7) % 12] = 1;
        const auto k = AnalisisMusical::estimarTonalidad(c);
        EXPECT_EQ(k.tonica, t);
        EXPECT_FALSE(k.menor);
        EXPECT_NEAR(k.confianza, (0.8342 - 0.7600) / (1 - 0.7600), 0.003) << t;
    }
}

TEST(Tonalidad, ChromaSinInformacion) {
    struct Caso {
        std::array<double, 12> croma;
        int tonica;
        double confianza;
    };
    const Caso casos[] = {
        {{}, -1, 0},
        {{1e-10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 0}, // sums to 1e-9 or less
        // Flat: every correlation is 0; the tie goes to the first candidate, C major.
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0},
    };
    for (const Caso& c : casos) {
        const auto k = AnalisisMusical::estimarTonalidad(c.croma);
        EXPECT_EQ(k.tonica, c.tonica);
        EXPECT_FALSE(k.menor);
        EXPECT_EQ(k.confianza, c.confianza);
    }
}

TEST(Tonalidad, ChromaDeUnaTriadaMenor) {
    std::array<double, 12> c{};
    c[9] = c[0] = c[4] = 1; // a, c, e
    c[9] = 2;               // the tonic weighs most
    const auto k = AnalisisMusical::estimarTonalidad(c);
    EXPECT_EQ(k.tonica, 9);
    EXPECT_TRUE(k.menor);
}

std::vector<float> acorde(const std::vector<double>& midi, double desafinacion, double segundos) {
    std::vector<float> x(static_cast<size_t>(segundos * sr));
    for (const double m : midi) {
        const double f = 440 * std::pow(2.0, (m + desafinacion - 69) / 12);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] += 0.2f * std::sin(2 * pi * f * i / sr);
    }
    return x;
}

// Pure tones land on their pitch class, also a quarter semitone sharp (the tuning estimate
// moves the fold with them); the A major triad is recognised through the whole analysis.
TEST(Tonalidad, ChromaDeTonosPurosYAfinacion) {
    for (const double desafinacion : {0.0, 0.25, -0.3}) {
        const auto x = acorde({57, 61, 64}, desafinacion, 3); // A3, C#4, E4
        const auto c = AnalisisMusical::croma(x.data(), static_cast<int64_t>(x.size()), sr);
        double total = 0;
        for (const double v : c)
            total += v;
        ASSERT_GT(total, 0);
        EXPECT_GT((c[9] + c[1] + c[4]) / total, 0.99) << desafinacion;
        const auto r = AnalisisMusical::analizar(x.data(), static_cast<int64_t>(x.size()), sr, 100);
        EXPECT_EQ(r.tonica, 9) << desafinacion;
        EXPECT_FALSE(r.menor);
        EXPECT_GT(r.confianza, 0.2); // the tones' peaks are not exactly equal
    }
}

TEST(Tonalidad, SenalDemasiadoCortaOSilenciosa) {
    // (n − 96)/4 + 1 samples after decimation: 16,475 inputs give 4095, 16,476 give 4096.
    const auto corta = acorde({57, 61, 64}, 0, 16475 / sr);
    const auto justa = acorde({57, 61, 64}, 0, 16476 / sr);
    ASSERT_EQ(justa.size(), 16476u);
    const auto suma = [](const std::array<double, 12>& c) {
        double s = 0;
        for (const double v : c)
            s += v;
        return s;
    };
    EXPECT_EQ(suma(AnalisisMusical::croma(corta.data(), static_cast<int64_t>(corta.size()), sr)),
              0);
    EXPECT_GT(suma(AnalisisMusical::croma(justa.data(), static_cast<int64_t>(justa.size()), sr)),
              0);
    // Under −50 dBFS every frame is skipped.
    std::vector<float> bajo(5 * 44100);
    for (size_t i = 0; i < bajo.size(); ++i)
        bajo[i] = 0.003f * std::sin(2 * pi * 440 * i / sr);
    EXPECT_EQ(suma(AnalisisMusical::croma(bajo.data(), static_cast<int64_t>(bajo.size()), sr)), 0);
    const auto r =
        AnalisisMusical::analizar(corta.data(), static_cast<int64_t>(corta.size()), sr, 100);
    EXPECT_EQ(r.tonica, -1);
    EXPECT_EQ(r.confianza, 0);
}

} // namespace
} // namespace tarvela
