#include "video/ListaFotos.h"

#include "library/Cotejo.h"
#include "plataforma/LectorFoto.h"

#include <QDirIterator>
#include <QFileInfo>

#include <vector>

namespace tarvela {

// A stand-in until the photo listing exists.
QStringList listarFotos(const QString& carpeta) {
    if (carpeta.isEmpty()) return {};
    std::vector<QString> rutas;
    QDirIterator it(carpeta, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        if (esExtensionFoto(it.fileInfo().suffix().toStdString())) rutas.push_back(ruta);
    }
    Cotejo().ordenar(rutas);
    return QStringList(rutas.begin(), rutas.end());
}

} // namespace tarvela
