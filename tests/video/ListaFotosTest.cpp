/*
 * Checks the photo listing on real folders: which files it returns, in what order, and that having
 * none gives an empty list.
 */
#include "video/ListaFotos.h"

#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(ListaFotos, RecorreSubcarpetasSinOcultosEnOrdenNatural) {
    const auto c = pruebas::carpetaTemporal("fotos");
    // Made first, since ofstream creates no folders and would fail silently.
    std::filesystem::create_directories(c / "viaje");
    std::filesystem::create_directories(c / ".oculta");
    // The content is no picture, so files must be picked by name alone.
    for (const char* f : {"b.JPG", "a.png", "c.txt", ".hidden.jpg", "viaje/foto10.jpeg",
                          "viaje/foto2.heic", "viaje/foto1.WebP", ".oculta/x.jpg", "sin"})
        std::ofstream(c / f) << "x";
    const QString raiz = QString::fromStdString(c.string());
    // Digits compare as numbers: foto2 precedes foto10, which plain text order would reverse.
    EXPECT_EQ(listarFotos(raiz),
              QStringList({raiz + "/a.png", raiz + "/b.JPG", raiz + "/viaje/foto1.WebP",
                           raiz + "/viaje/foto2.heic", raiz + "/viaje/foto10.jpeg"}));
}

TEST(ListaFotos, SinCarpetaNoHayFotos) {
    EXPECT_TRUE(listarFotos("").isEmpty());
    EXPECT_TRUE(listarFotos("/no/existe/esta/carpeta").isEmpty());
    EXPECT_TRUE(
        listarFotos(QString::fromStdString(pruebas::carpetaTemporal("vacia").string())).isEmpty());
}

} // namespace
} // namespace tarvela
