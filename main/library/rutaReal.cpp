/*
 * Resolves paths through realpath on encoded bytes, falling back to the input on failure.
 */
#include "library/rutaReal.h"

#include <QFile>

#include <climits>
#include <cstdlib>
#include <memory>

namespace tarvela {

QString rutaReal(const QString& ruta) {
    if (ruta.isEmpty()) return ruta;
    const QByteArray bytes = QFile::encodeName(ruta);
    const QByteArray real = rutaRealEnBytes(bytes);
    // Unchanged bytes return the original text, with no decoding.
    return real == bytes ? ruta : QFile::decodeName(real);
}

QByteArray rutaRealEnBytes(const QByteArray& ruta) {
    if (ruta.isEmpty()) return ruta;
    // Given a null buffer, realpath allocates the result, which free must release.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(ruta.constData(), nullptr),
                                                           &std::free);
    return real ? QByteArray(real.get()) : ruta;
}

} // namespace tarvela
