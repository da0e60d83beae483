#include "plataforma/escrituraAtomica.h"

#include "audio/Fallo.h"

#include <QSaveFile>

namespace tarvela {

void escribirAtomico(const std::filesystem::path& destino, const QByteArray& bytes) {
    QSaveFile f(QString::fromStdString(destino.string()));
    // Never fall back to writing the destination in place.
    f.setDirectWriteFallback(false);
    // The bytes wait in the device's buffer until flushed. When the disk takes only part of
    // them, commit() alone would still put the cut file in place of the destination (Qt
    // keeps that failure apart from the ones it checks there), so the flush is checked first.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() ||
        !f.commit()) {
        f.cancelWriting();
        throw Fallo("No se pudo escribir " + destino.filename().string() + ".");
    }
}

} // namespace tarvela
