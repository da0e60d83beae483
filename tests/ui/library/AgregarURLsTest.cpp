#include "ui/library/agregarURLs.h"
#include "Escena.h"
#include "library/rutaReal.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(AgregarURLs, CarpetasDeUnaVezYLuegoLosArchivosEnUnaImportacion) {
    MotorPrueba m;
    Biblioteca& b = m->biblioteca();
    calmar(m);
    const auto dir = carpetaTemporal("agregar");
    std::filesystem::create_directories(dir / "Discos");
    escribirWav(dir / "uno.wav");
    escribirWav(dir / "dos.wav");

    agregarURLs({url(dir / "uno.wav"), url(dir / "Discos"), url(dir / "dos.wav"),
                 url(dir / "no existe.wav")},
                b);
    // The folder became a root before anything else ran.
    const QString discos = rutaReal(QString::fromStdString((dir / "Discos").string()));
    EXPECT_EQ(b.rutasRaiz(), QStringList{discos});
    EXPECT_EQ(b.seleccion(), SeleccionBiblioteca::carpeta(discos));
    EXPECT_TRUE(b.importando());
    calmar(m);
    ASSERT_EQ(b.pistas().size(), 2u);
    EXPECT_EQ(b.pistas()[0].titulo, "uno");
    EXPECT_EQ(b.pistas()[1].titulo, "dos");
    // One import: one undoable step takes both back.
    b.deshacer().deshacer();
    EXPECT_TRUE(b.pistas().empty());
    EXPECT_FALSE(b.deshacer().puedeDeshacer());
}

TEST(AgregarURLs, SinNadaNoHaceNada) {
    MotorPrueba m;
    Biblioteca& b = m->biblioteca();
    calmar(m);
    agregarURLs({}, b);
    EXPECT_FALSE(b.importando());
    EXPECT_TRUE(b.rutasRaiz().isEmpty());
    // A path that does not exist is the import's to refuse.
    agregarURLs({QUrl::fromLocalFile("/no/existe")}, b);
    EXPECT_TRUE(b.importando());
    EXPECT_TRUE(b.rutasRaiz().isEmpty());
    calmar(m);
    EXPECT_TRUE(b.pistas().empty());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
