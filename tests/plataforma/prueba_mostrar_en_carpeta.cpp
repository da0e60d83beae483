// mostrarEnCarpeta against a session bus of the test's own: a stand-in file manager records
// what it is asked to show; with no file manager on the bus, or no bus at all, the folder is
// opened instead (the desktop's URL handler is intercepted, so nothing opens for real).

#include "library/soporteBiblioteca.h"
#include "plataforma/MostrarEnCarpeta.h"
#include "soporte/Escritorio.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace tarvela {
namespace {

class GestorPrueba : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public slots:
    void ShowItems(const QStringList& uris, const QString&) { mostrados << uris; }

public:
    QStringList mostrados;
};

constexpr const char* servicio = "org.freedesktop.FileManager1";
const std::filesystem::path archivo = "/tmp/Mi música/tema ñ.mp3";

TEST(MostrarEnCarpetaConBus, SePideAlGestorDeArchivosQueMuestreElArchivo) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    // The stand-in answers on a connection of its own, as another program would.
    QDBusConnection conexion = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "gestor");
    GestorPrueba gestor;
    ASSERT_TRUE(conexion.registerObject("/org/freedesktop/FileManager1", &gestor,
                                        QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(conexion.registerService(servicio));
    pruebas::Escritorio abiertas;

    mostrarEnCarpeta(archivo);
    ASSERT_TRUE(pruebas::esperarHasta([&] { return !gestor.mostrados.isEmpty(); }));
    EXPECT_EQ(
        gestor.mostrados,
        QStringList{QUrl::fromLocalFile(QString::fromStdString(archivo.string())).toString()});
    pruebas::esperar(100); // the answer comes back: nothing is opened
    EXPECT_TRUE(abiertas.urls.empty());

    conexion.unregisterService(servicio);
    conexion.unregisterObject("/org/freedesktop/FileManager1");
    QDBusConnection::disconnectFromBus("gestor");
}

TEST(MostrarEnCarpetaConBus, SinGestorDeArchivosSeAbreLaCarpeta) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    ASSERT_TRUE(pruebas::esperarHasta([] {
        return !QDBusConnection::sessionBus().interface()->isServiceRegistered(servicio).value();
    }));
    pruebas::Escritorio abiertas;
    mostrarEnCarpeta(archivo);
    ASSERT_TRUE(pruebas::esperarHasta([&] { return !abiertas.urls.empty(); }));
    EXPECT_EQ(abiertas.urls, std::vector{QUrl::fromLocalFile("/tmp/Mi música")});
}

TEST(MostrarEnCarpetaSinBus, SeAbreLaCarpeta) {
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected());
    pruebas::Escritorio abiertas;
    mostrarEnCarpeta(archivo);
    EXPECT_EQ(abiertas.urls, std::vector{QUrl::fromLocalFile("/tmp/Mi música")});
}

} // namespace
} // namespace tarvela

#include "prueba_mostrar_en_carpeta.moc"
