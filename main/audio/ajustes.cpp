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

} // namespace

QSettings& ajustesEstandar() {
    static QSettings s(archivoEstandar(), QSettings::IniFormat);
    return s;
}

QString archivoAjustes() {
    if (!std::getenv("TARVDJ_DATOS")) return archivoEstandar();
    return QFile::decodeName(
        QByteArray::fromStdString((Rutas::soporte() / "ajustes-prueba.ini").string()));
}

QSettings& ajustes() {
    static QSettings& s = [&]() -> QSettings& {
        if (!std::getenv("TARVDJ_DATOS")) return ajustesEstandar();
        static QSettings prueba(archivoAjustes(), QSettings::IniFormat);
        return prueba;
    }();
    return s;
}

} // namespace tarvela
