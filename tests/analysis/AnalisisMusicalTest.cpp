#include "analysis/AnalisisMusical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double sr = 44100;
constexpr double pi = std::numbers::pi;

std::vector<float> seno(double f, double amplitud, int64_t n, double fase = 0) {
    std::vector<float> v(n);
    for (int64_t i = 0; i < n; ++i) {
        v[i] = static_cast<float>(amplitud * std::sin(2 * pi * f * i / sr + fase));
    }
    return v;
}

ResultadoMusical medir(const std::vector<float>& x) {
    return AnalisisMusical::analizar(x.data(), static_cast<int64_t>(x.size()), sr, 100);
}

void esperarVacio(const ResultadoMusical& r) {
    EXPECT_EQ(r.tonica, -1);
    EXPECT_FALSE(r.menor);
    EXPECT_EQ(r.confianza, 0);
    EXPECT_TRUE(r.bandas.empty());
    EXPECT_EQ(r.volumenRMSdB, -100);
    EXPECT_EQ(r.inicioAudible, 0);
    EXPECT_EQ(r.finAudible, 0);
}

TEST(AnalisisMusical, EntradasSinNadaQueMedir) {
    const auto x = seno(1000, 0.5, 44100);
    esperarVacio(AnalisisMusical::analizar(x.data(), 0, sr, 100));
    esperarVacio(AnalisisMusical::analizar(x.data(), 44100, 3999, 100));
    esperarVacio(AnalisisMusical::analizar(x.data(), 44100, sr, 0));
}

TEST(AnalisisMusical, SilencioDigital) {
    const std::vector<float> x(3 * 44100 + 17, 0.0f);
    const ResultadoMusical r = medir(x);
    ASSERT_EQ(r.bandas.size(), 4u * 301);
    for (const uint8_t b : r.bandas)
        ASSERT_EQ(b, 0);
    EXPECT_EQ(r.volumenRMSdB, -100);
    EXPECT_EQ(r.inicioAudible, 0);
    EXPECT_DOUBLE_EQ(r.finAudible, x.size() / sr);
    EXPECT_EQ(r.tonica, -1);
    EXPECT_EQ(r.confianza, 0);
}

// 1000 samples make three blocks of 441, 441 and 118: the short tail is still a block.
TEST(AnalisisMusical, BloquesDeUnaPistaCorta) {
    const ResultadoMusical r = medir(seno(1000, 0.5, 1000));
    EXPECT_EQ(r.bandas.size(), 12u);
    EXPECT_EQ(r.inicioAudible, 0);
    EXPECT_DOUBLE_EQ(r.finAudible, 1000 / sr);
}

TEST(AnalisisMusical, RangoAudibleDeUnBloqueSuelto) {
    std::vector<float> x(3 * 44100, 0.0f);
    for (int i = 44100; i < 44100 + 441; ++i)
        x[i] = (i % 2 ? 0.5f : -0.5f);
    // Quiet everywhere else, but under −45 dBFS.
    for (int i = 0; i < 44100; ++i)
        x[i] = 0.005f * std::sin(2 * pi * 300 * i / sr);
    const ResultadoMusical r = medir(x);
    EXPECT_DOUBLE_EQ(r.inicioAudible, 1.00);
    EXPECT_DOUBLE_EQ(r.finAudible, 1.01);
}

TEST(AnalisisMusical, SonoridadDeSenosAPlenaEscala) {
    struct Caso {
        double frecuencia, amplitud, segundos, lufs, tolerancia;
    };
    constexpr Caso casos[] = {
        {1000, 1.0, 5, -3.01, 0.02}, // mean square 0.5; the K-weighting is 0 dB at 1 kHz
        {1000, 0.1, 5, -23.01, 0.02},
        {1000, 1.0, 0.2, -3.01, 0.15}, // shorter than one window: one window covers it all
        {1000, 0.000316, 5, -100, 0},  // −73 LUFS: under the absolute gate
    };
    for (const Caso& c : casos) {
        const auto r = medir(seno(c.frecuencia, c.amplitud, static_cast<int64_t>(c.segundos * sr)));
        EXPECT_NEAR(r.volumenRMSdB, c.lufs, c.tolerancia) << c.frecuencia << " Hz × " << c.amplitud;
    }
}

// A quiet stretch 40 dB down is left out by the relative gate: what counts are the 47
// windows wholly inside the loud 5 s and the three that reach into it by 3/4, 1/2 and 1/4.
TEST(AnalisisMusical, LaPuertaRelativaQuitaLoSilencioso) {
    auto x = seno(1000, 0.5, 20 * 44100);
    for (size_t i = 5 * 44100; i < x.size(); ++i)
        x[i] *= 0.01f;
    const double esperado = 20 * std::log10(0.5) - 3.01 + 10 * std::log10(48.5 / 50);
    EXPECT_NEAR(medir(x).volumenRMSdB, esperado, 0.02);
}

TEST(AnalisisMusical, CadaBandaRecogeSuRegion) {
    struct Caso {
        double frecuencia;
        int banda;
    };
    constexpr Caso casos[] = {{60, 0}, {500, 1}, {2000, 2}, {9000, 3}};
    for (const Caso& c : casos) {
        const ResultadoMusical r = medir(seno(c.frecuencia, 0.5, 2 * 44100));
        const size_t b = 100; // a block in the steady middle
        EXPECT_GE(r.bandas[4 * b + c.banda], 235) << c.frecuencia;
        for (int j = 0; j < 4; ++j) {
            if (j != c.banda) {
                EXPECT_LT(r.bandas[4 * b + j], 130) << c.frecuencia << " banda " << j;
            }
        }
    }
}

// Bytes grow with the square root of the RMS: a third of the amplitude at the same
// frequency gives 255/√3 once the filter has settled.
TEST(AnalisisMusical, LosBytesSiguenLaRaizDelNivel) {
    auto x = seno(100, 0.9, 4 * 44100); // 441 samples hold exactly one cycle
    for (size_t i = 2 * 44100; i < x.size(); ++i)
        x[i] /= 3;
    const ResultadoMusical r = medir(x);
    EXPECT_NEAR(r.bandas[4 * 100], 255, 1);
    EXPECT_NEAR(r.bandas[4 * 300], 255 / std::sqrt(3.0), 1);
}

TEST(AnalisisMusical, SeccionesDeButterworth) {
    const auto ganancia = [](const std::array<double, 5>& c, double f) {
        const std::complex<double> z = std::polar(1.0, -2 * pi * f / sr);
        return std::abs((c[0] + c[1] * z + c[2] * z * z) / (1.0 + c[3] * z + c[4] * z * z));
    };
    const auto pb = AnalisisMusical::biquad(true, 1000, sr);
    const auto pa = AnalisisMusical::biquad(false, 1000, sr);
    EXPECT_NEAR(ganancia(pb, 0.001), 1, 1e-9);
    EXPECT_NEAR(ganancia(pa, sr / 2), 1, 1e-9);
    EXPECT_NEAR(ganancia(pb, 1000), 1 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(ganancia(pa, 1000), 1 / std::sqrt(2.0), 1e-6);
    EXPECT_EQ(AnalisisMusical::biquad(true, 30000, sr),
              AnalisisMusical::biquad(true, 0.45 * sr, sr));
}

} // namespace
} // namespace tarvela
