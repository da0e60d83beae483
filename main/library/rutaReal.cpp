#include "library/rutaReal.h"

#include <QFile>

#include <climits>
#include <cstdlib>
#include <memory>

namespace tarvela {

QString rutaReal(const QString& ruta) {
    if (ruta.isEmpty()) return ruta;
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(QFile::encodeName(ruta).constData(), nullptr), &std::free);
    return real ? QFile::decodeName(real.get()) : ruta;
}

} // namespace tarvela
