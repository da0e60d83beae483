#include "video/ListaFotos.h"

#include "library/Cotejo.h"
#include "plataforma/LectorFoto.h"

#include <QDirIterator>
#include <QFileInfo>

#include <vector>

namespace tarvela {

QStringList listarFotos(const QString& carpeta) {
    if (carpeta.isEmpty()) return {};
    std::vector<QString> rutas;
    // Without QDir::Hidden neither hidden files nor hidden folders are visited; symbolic
    // links to folders are not followed, so a link loop cannot trap the walk.
    QDirIterator it(carpeta, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        if (esExtensionFoto(it.fileInfo().suffix().toStdString())) rutas.push_back(ruta);
    }
    Cotejo().ordenar(rutas);
    return QStringList(rutas.begin(), rutas.end());
}

} // namespace tarvela
