/*
 * Splits a list of locations into folders, imported during the loop, and the rest, imported
 * together after it.
 */
#include "ui/library/agregarURLs.h"

#include "library/Biblioteca.h"

#include <QFileInfo>

namespace tarvela {

void agregarURLs(const std::vector<QUrl>& urls, Biblioteca& biblioteca) {
    std::vector<QUrl> archivos;
    for (const QUrl& url : urls) {
        const QFileInfo f(url.toLocalFile());
        // A URL that is not a local file has an empty path here and goes with the files.
        if (!url.toLocalFile().isEmpty() && f.exists() && f.isDir())
            biblioteca.agregarCarpeta(url);
        else
            archivos.push_back(url);
    }
    if (!archivos.empty()) biblioteca.agregar(std::move(archivos));
}

} // namespace tarvela
