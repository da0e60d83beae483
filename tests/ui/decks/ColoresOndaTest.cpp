#include "ui/decks/coloresOnda.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace coloresOnda;

TEST(ColoresOnda, ColorDeBandaDeCadaBandaSolaDelSilencioYTrasElFinal) {
    const std::vector<uint8_t> bandas{200, 0, 0, 0, 0, 0, 0, 90, 0, 0, 0, 0};
    struct Caso {
        size_t i;
        RGB esperado;
    } casos[] = {
        {0, {1, 0.18, 0.15}}, // the lowest band only: red
        {1, {0.25, 0.55, 1}}, // the highest only: blue
        {2, {0, 0, 0}},       // silence: black
        {3, {0.5, 0.6, 0.8}}, // past the end
        {1000, {0.5, 0.6, 0.8}},
    };
    for (const Caso& c : casos) {
        const RGB v = colorBandas(bandas, c.i);
        EXPECT_NEAR(v.r, c.esperado.r, 1e-12) << c.i;
        EXPECT_NEAR(v.g, c.esperado.g, 1e-12) << c.i;
        EXPECT_NEAR(v.b, c.esperado.b, 1e-12) << c.i;
    }
    // A partial entry at the end counts as past the end.
    EXPECT_NEAR(colorBandas(std::vector<uint8_t>{9, 9, 9}, 0).b, 0.8, 1e-12);
}

TEST(ColoresOnda, IndiceDeNivelYLasPalabrasEmpaquetadasDeLaRampa) {
    EXPECT_EQ(indiceNivel(1), 23);
    EXPECT_EQ(indiceNivel(0.5f), 13);
    EXPECT_EQ(indiceNivel(0), 0);
    EXPECT_EQ(indiceNivel(-1), 0);

    // Worked out from hue, saturation and brightness by hand: R + G·2⁸ + B·2¹⁶ + 255·2²⁴.
    const auto palabra = [](uint32_t r, uint32_t g, uint32_t b) {
        return r | g << 8 | b << 16 | 0xffu << 24;
    };
    EXPECT_EQ(rgbaNivel()[0], palabra(13, 191, 10));       // (0.052, 0.75, 0.0375)
    EXPECT_EQ(rgbaNivel()[11], palabra(215, 222, 11));     // (0.842, 0.870, 0.043)
    EXPECT_EQ(rgbaNivel()[23], palabra(255, 13, 13));      // (1, 0.05, 0.05)
    EXPECT_EQ(rgba(1.2, -0.3, 0.25), palabra(255, 0, 64)); // clamped; 63.75 rounds up
}

// The view hands Qt its own pixel format; an image of those words holds the very bytes
// R, G, B, A of the packed words.
TEST(ColoresOnda, LasPalabrasNativasSonLosColoresEmpaquetadosEnElFormatoDeQt) {
    std::vector<uint32_t> nativas, rgbas;
    for (uint32_t w : rgbaNivel()) {
        rgbas.push_back(w);
        nativas.push_back(nativa(w));
        EXPECT_EQ(deNativa(nativa(w)), w);
    }
    rgbas.push_back(0);
    nativas.push_back(0);
    const QImage img(reinterpret_cast<const uchar*>(nativas.data()), int(nativas.size()), 1,
                     QImage::Format_ARGB32_Premultiplied);
    const QImage rgba = img.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(std::memcmp(rgba.constBits(), rgbas.data(), rgbas.size() * 4), 0);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
