/*
 * Pins down the real transform and the Hann window that goes with it: accepted sizes, bin layout
 * and scale, an untouched input, and equal results across threads. The order of use is crear, fill
 * entrada, transformar, and then read real, imag or potencias. A size n yields n / 2 bins.
 */
#include "plataforma/FFTReal.h"
#include "plataforma/senal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

using namespace tarvela;

namespace TARVELA_PRUEBA_ID {

constexpr double dosPi = 2.0 * std::numbers::pi;

// A refused size comes back as an empty result, not as an exception; odd sizes are refused because
// the packing needs n / 2 bins.
TEST(FFTReal, RechazaTamanosSinTransformadaReal) {
    EXPECT_FALSE(FFTReal::crear(0));
    EXPECT_FALSE(FFTReal::crear(1));
    EXPECT_FALSE(FFTReal::crear(15));
    EXPECT_TRUE(FFTReal::crear(2));
    EXPECT_TRUE(FFTReal::crear(2048));
}

// The analysis thresholds assume this packing and scale: every bin twice the DFT, DC and
// Nyquist sharing bin 0.
TEST(FFTReal, EmpaquetaYEscalaComoEsperaElAnalisis) {
    constexpr std::size_t n = 16;
    struct Caso {
        const char* nombre;
        double (*senal)(std::size_t);
        std::size_t bin;
        float re, im;
    };
    // With n = 16 the constant sums to 0.5 * 16 = 8, doubled 16; Nyquist sums to 16, doubled 32,
    // and lands in the imaginary part of bin 0. A unit cosine gives n / 2 = 8, doubled 16, and a
    // sine the same with negative imaginary sign.
    const Caso casos[] = {
        {"continua", [](std::size_t) { return 0.5; }, 0, 16.0f, 0.0f},
        {"nyquist", [](std::size_t i) { return i % 2 ? -1.0 : 1.0; }, 0, 0.0f, 32.0f},
        {"coseno bin 3", [](std::size_t i) { return std::cos(dosPi * 3 * i / n); }, 3, 16.0f, 0.0f},
        {"seno bin 2", [](std::size_t i) { return std::sin(dosPi * 2 * i / n); }, 2, 0.0f, -16.0f},
    };
    auto fft = FFTReal::crear(n);
    ASSERT_TRUE(fft);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (std::size_t i = 0; i < n; ++i)
            fft->entrada()[i] = static_cast<float>(c.senal(i));
        fft->transformar();
        std::vector<float> p(n / 2);
        fft->potencias(p);
        for (std::size_t k = 0; k < n / 2; ++k) {
            const float re = k == c.bin ? c.re : 0.0f, im = k == c.bin ? c.im : 0.0f;
            EXPECT_NEAR(fft->real(k), re, 1e-4f) << "bin " << k;
            EXPECT_NEAR(fft->imag(k), im, 1e-4f) << "bin " << k;
            // In bin 0 this adds the DC and Nyquist powers together.
            EXPECT_NEAR(p[k], re * re + im * im, 1e-3f) << "bin " << k;
        }
    }
}

// A transform that worked in place would leave the spectrum in the input buffer and fail here.
TEST(FFTReal, LaEntradaQuedaIntacta) {
    auto fft = FFTReal::crear(64);
    ASSERT_TRUE(fft);
    for (std::size_t i = 0; i < 64; ++i)
        fft->entrada()[i] = static_cast<float>(i);
    fft->transformar();
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(fft->entrada()[i], static_cast<float>(i));
}

// Analyses run in parallel: transforms made and run on many threads at once, with sizes
// planned for the first time, give the same bits as on one thread.
TEST(FFTReal, HilosEnParaleloDanLosMismosResultados) {
    // Six sizes over 24 threads put four threads on each size; 960 is the one that is not a power
    // of two.
    const std::size_t tamanos[] = {512, 1024, 2048, 4096, 8192, 960};
    const auto espectro = [](std::size_t n, unsigned semilla) {
        // Seeding by thread number lets the serial run below rebuild the same input.
        std::mt19937 gen(semilla);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        auto fft = FFTReal::crear(n);
        for (float& x : fft->entrada())
            x = d(gen);
        fft->transformar();
        std::vector<float> p(n / 2);
        fft->potencias(p);
        return p;
    };
    std::vector<std::vector<float>> paralelo(24);
    {
        // The results are sized beforehand and each thread writes only its own element, so no lock
        // is needed; the jthreads join when this block ends, before anything is read.
        std::vector<std::jthread> hilos;
        for (unsigned h = 0; h < paralelo.size(); ++h)
            hilos.emplace_back([&, h] { paralelo[h] = espectro(tamanos[h % 6], h); });
    }
    // The serial reference is computed last, so it cannot prepare anything for the threads.
    for (unsigned h = 0; h < paralelo.size(); ++h)
        EXPECT_EQ(paralelo[h], espectro(tamanos[h % 6], h)) << "hilo " << h;
}

TEST(Senal, VentanaHannPeriodicaConPicoUno) {
    // Periodic means dividing by 8, not 7: w[i] = 0.5 - 0.5 * cos(2 * pi * i / 8), which reaches 1
    // exactly at i = 4 and does not return to 0 at the end.
    const std::vector<float> w = ventanaHann(8);
    const float esperado[] = {0.0f, 0.1464466f, 0.5f, 0.8535534f,
                              1.0f, 0.8535534f, 0.5f, 0.1464466f};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(w[i], esperado[i], 1e-6f) << i;
}

} // namespace TARVELA_PRUEBA_ID
