#include "plataforma/LectorFoto.h"

#include "soporte/Medios.h"
#include "soporte/Temporal.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// 40 × 20: the left half red, the right half blue.
QImage mitades() {
    QImage i(40, 20, QImage::Format_RGB32);
    i.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            i.setPixel(x, y, qRgb(0, 0, 255));
    return i;
}

std::string leerBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A JPEG as a camera writes it lying on its side: an EXIF block right after the start
// marker whose one tag is the orientation (6: turn 90° clockwise to show it upright).
std::filesystem::path jpegConOrientacion(const std::filesystem::path& carpeta) {
    const auto plano = carpeta / "plano.jpg";
    EXPECT_TRUE(mitades().save(QString::fromStdString(plano.string()), "JPEG", 95));
    const std::string jpeg = leerBytes(plano);
    const unsigned char exif[] = {
        0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0, // APP1, 34 bytes
        'I',  'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,          // TIFF, little-endian
        0x01, 0x00,                                              // one entry
        0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, // orientation
        0x00, 0x00, 0x00, 0x00};                                                // no next directory
    const auto ruta = carpeta / "girada.JPG";
    std::ofstream f(ruta, std::ios::binary);
    f << jpeg.substr(0, 2) << std::string(reinterpret_cast<const char*>(exif), sizeof exif)
      << jpeg.substr(2);
    return ruta;
}

// BGRA bytes of a pixel.
std::array<int, 4> bgra(const QImage& i, int x, int y) {
    const uchar* p = i.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

void esperarColor(const QImage& i, int x, int y, std::array<int, 4> esperado) {
    const auto p = bgra(i, x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(p[c], esperado[c], 12) << x << "," << y << " canal " << c;
}

TEST(LectorFoto, ExtensionesDeFotoEnCualquierCaja) {
    for (const char* e : {"jpg", "JPEG", "Png", "heic", "tif", "TIFF", "gif", "bmp", "webp"})
        EXPECT_TRUE(esExtensionFoto(e)) << e;
    for (const char* e : {"", "txt", "mov", "jpgx", "svg"})
        EXPECT_FALSE(esExtensionFoto(e)) << e;
}

TEST(LectorFoto, AplicaLaOrientacionExifYDaBgraPremultiplicado) {
    const auto carpeta = pruebas::carpetaTemporal("fotos");
    const QImage i = leerFoto(jpegConOrientacion(carpeta));
    ASSERT_FALSE(i.isNull());
    EXPECT_EQ(i.format(), QImage::Format_ARGB32_Premultiplied);
    // Turned upright: 20 wide, 40 high, the red half on top.
    ASSERT_EQ(i.size(), QSize(20, 40));
    esperarColor(i, 10, 5, {0, 0, 255, 255});
    esperarColor(i, 10, 35, {255, 0, 0, 255});

    // Half-transparent red is stored premultiplied.
    QImage t(4, 4, QImage::Format_ARGB32);
    t.fill(qRgba(255, 0, 0, 128));
    const auto png = carpeta / "t.png";
    ASSERT_TRUE(t.save(QString::fromStdString(png.string())));
    esperarColor(leerFoto(png), 1, 1, {0, 0, 128, 128});
}

TEST(LectorFoto, UnaFotoGrandeSeLeeAlTamanoQueCubre) {
    const auto carpeta = pruebas::carpetaTemporal("fotos");
    QImage grande(400, 100, QImage::Format_RGB32);
    grande.fill(Qt::green);
    const auto png = carpeta / "g.png";
    ASSERT_TRUE(grande.save(QString::fromStdString(png.string())));
    // Covering 100 × 50 needs half its size; a smaller target never enlarges it.
    EXPECT_EQ(leerFoto(png, QSize(100, 50)).size(), QSize(200, 50));
    EXPECT_EQ(leerFoto(png, QSize(800, 50)).size(), QSize(400, 100));
    EXPECT_EQ(leerFoto(png).size(), QSize(400, 100));
    // The size to cover is upright, also for a photo stored on its side (40 × 20 shown
    // as 20 × 40): covering 10 × 20 is half.
    EXPECT_EQ(leerFoto(jpegConOrientacion(carpeta), QSize(10, 20)).size(), QSize(10, 20));
}

TEST(LectorFoto, UnArchivoRotoNoDaNada) {
    const auto carpeta = pruebas::carpetaTemporal("fotos");
    for (const char* nombre : {"roto.jpg", "roto.heic", "roto.png", "roto.webp"}) {
        std::ofstream(carpeta / nombre) << "no es una foto";
        EXPECT_TRUE(leerFoto(carpeta / nombre).isNull()) << nombre;
    }
    EXPECT_TRUE(leerFoto(carpeta / "no-existe.jpg").isNull());
}

// A HEIC made here by libheif's own HEVC encoder, through its command-line tool: in a process
// of its own, as the HEVC encoder keeps some memory it never frees.
TEST(LectorFoto, HeicPorLibheif) {
    const auto carpeta = pruebas::carpetaTemporal("fotos");
    const auto png = carpeta / "origen.png";
    const auto ruta = carpeta / "foto.HEIC";
    ASSERT_TRUE(mitades().save(QString::fromStdString(png.string())));
    pruebas::ejecutar({"heif-enc", "-q", "95", "-o", ruta.string(), png.string()});

    const QImage i = leerFoto(ruta);
    ASSERT_FALSE(i.isNull());
    EXPECT_EQ(i.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(i.size(), QSize(40, 20));
    esperarColor(i, 5, 10, {0, 0, 255, 255});
    esperarColor(i, 35, 10, {255, 0, 0, 255});
    EXPECT_EQ(leerFoto(ruta, QSize(20, 10)).size(), QSize(20, 10));
}

} // namespace
} // namespace tarvela
