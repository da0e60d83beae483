#include "video/AnalizadorEspectro.h"

#include "audio/DeckRT.h"
#include "fx/FXAzar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// A deck's level ring holding n frames of a sine (both channels), from sample `desde` on.
void escribirSeno(AnilloAudio& anillo, int n, double hz, double dbfs, int desde = 0) {
    const double a = std::pow(10.0, dbfs / 20);
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] =
            float(a * std::sin(2 * std::numbers::pi * hz * (desde + i) / 44100.0 + 0.3));
    anillo.escribir(x.data(), x.data(), n);
}

TEST(AnalizadorEspectro, MenosDe1024FramesNoDaNadaNiConsume) {
    AnilloAudio anillo(8192);
    AnalizadorEspectro fft;
    escribirSeno(anillo, 1023, 1000, -6);
    EXPECT_FALSE(fft.analizar(anillo));
    EXPECT_EQ(anillo.disponibles(), 1023);
}

TEST(AnalizadorEspectro, AnalizaLosMasNuevosYConsumeTodo) {
    AnilloAudio anillo(8192);
    AnalizadorEspectro fft;
    // 3976 loud frames of noise, then 1024 of silence: only the silence counts.
    std::vector<float> ruido(3976);
    FXAzar azar(7);
    for (float& v : ruido)
        v = azar.bip();
    anillo.escribir(ruido.data(), ruido.data(), 3976);
    std::vector<float> silencio(1024, 0.0f);
    anillo.escribir(silencio.data(), silencio.data(), 1024);
    const auto n = fft.analizar(anillo);
    ASSERT_TRUE(n);
    EXPECT_EQ(anillo.disponibles(), 0);
    ASSERT_EQ(n->espectro.size(), 32u);
    for (float b : n->espectro)
        EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(n->graves, 0.0f);
    EXPECT_EQ(n->medios, 0.0f);
    EXPECT_EQ(n->agudos, 0.0f);
    EXPECT_EQ(n->total, 0.0f);
    EXPECT_FALSE(n->golpe);
}

// Our scale: a sine of amplitude A centred on a bin reads 20·log10(4·0.8165·A) dB on the
// 60 dB line. At 1 kHz (bin 23.2) the Hann window loses 0.27 dB to the nearest bin, so a
// −30 dBFS sine reads −19.99 dB: level 0.667 in band 17 (bins 22 … 26).
TEST(AnalizadorEspectro, SenoDe1kHzAMenos30dBFSEnLaBanda17) {
    DeckRT deck(0); // the ring the video engine reads: a deck's level ring
    AnilloAudio& anillo = deck.anilloNiveles;
    AnalizadorEspectro fft;
    escribirSeno(anillo, 1024, 1000, -30);
    const auto n = fft.analizar(anillo);
    ASSERT_TRUE(n);
    EXPECT_NEAR(n->espectro[17], 0.6668, 0.002);
    for (int b = 0; b < 32; ++b) {
        if (b == 17) continue;
        EXPECT_LT(n->espectro[std::size_t(b)], n->espectro[17]) << b;
        if (b <= 14 || b >= 20) {
            EXPECT_LT(n->espectro[std::size_t(b)], 0.25f) << b;
        }
    }
    EXPECT_FALSE(n->golpe);
    // The means are those of their bands.
    float graves = 0, medios = 0, agudos = 0;
    for (int b = 0; b < 8; ++b)
        graves += n->espectro[std::size_t(b)];
    for (int b = 8; b < 20; ++b)
        medios += n->espectro[std::size_t(b)];
    for (int b = 20; b < 32; ++b)
        agudos += n->espectro[std::size_t(b)];
    EXPECT_FLOAT_EQ(n->graves, graves * 0.125f);
    EXPECT_FLOAT_EQ(n->medios, medios / 12);
    EXPECT_FLOAT_EQ(n->agudos, agudos / 12);
    EXPECT_NEAR(n->total, (graves + medios + agudos) / 32, 1e-6);

    // At full scale the band is far above 0 dB: 1.
    escribirSeno(anillo, 1024, 1000, 0);
    EXPECT_EQ(fft.analizar(anillo)->espectro[17], 1.0f);
}

TEST(AnalizadorEspectro, BordesDeLasBandas) {
    struct Caso {
        int banda, primero, fin;
    };
    const Caso casos[] = {
        {0, 1, 2},   {4, 1, 2},    {5, 2, 3},      {6, 2, 3},      {11, 7, 8},
        {12, 8, 10}, {17, 22, 27}, {30, 255, 308}, {31, 308, 371},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(AnalizadorEspectro::primerBin(c.banda), c.primero) << c.banda;
        EXPECT_EQ(AnalizadorEspectro::finBin(c.banda), c.fin) << c.banda;
    }
    EXPECT_FLOAT_EQ(AnalizadorEspectro::inicioBanda(0), 40.0f);
    EXPECT_FLOAT_EQ(AnalizadorEspectro::inicioBanda(32), 16000.0f);
    EXPECT_NEAR(AnalizadorEspectro::inicioBanda(17), 964.7f, 0.1f);
    // Bands 0 … 4 read the same bin: a tone there lights them all alike.
    AnilloAudio anillo(8192);
    AnalizadorEspectro fft;
    escribirSeno(anillo, 1024, 43.07, -20);
    const auto n = fft.analizar(anillo);
    ASSERT_TRUE(n);
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(n->espectro[std::size_t(b)], n->espectro[0]);
    EXPECT_GT(n->espectro[0], 0.5f);
}

} // namespace
} // namespace tarvela
