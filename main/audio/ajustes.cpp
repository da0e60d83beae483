/*
 * Chooses between the user's settings file and a separate one by whether TARVDJ_DATOS is set; the
 * first ajustes() call fixes the store for the whole run.
 */
#include "audio/ajustes.h"

#include "audio/Rutas.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>

namespace tarvela {

namespace {

QString archivoEstandar() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Tarvela DJ/ajustes.ini";
}

QString texto(const std::filesystem::path& ruta) {
    return QFile::decodeName(QByteArray::fromStdString(ruta.string()));
}

// The user's own store, whatever the environment says.
QSettings& ajustesEstandar() {
    static QSettings s(archivoEstandar(), QSettings::IniFormat);
    return s;
}

} // namespace

QString archivoAjustes() {
    // Only presence counts, so a variable set to an empty value also leaves the standard file.
    if (!std::getenv("TARVDJ_DATOS")) return archivoEstandar();
    return texto(Rutas::soporte() / "ajustes-prueba.ini");
}

QSettings& ajustes() {
    // Runs once; the store not chosen is never constructed.
    static QSettings& s = [&]() -> QSettings& {
        if (!std::getenv("TARVDJ_DATOS")) return ajustesEstandar();
        static QSettings prueba(archivoAjustes(), QSettings::IniFormat);
        return prueba;
    }();
    return s;
}

void apartarAjustesQt() {
    if (!std::getenv("TARVDJ_DATOS")) return;
    // Qt keeps one path per format, and stores opened by explicit file name, as above, ignore it.
    for (const auto formato : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(formato, QSettings::UserScope, texto(Rutas::soporte()));
}

} // namespace tarvela
