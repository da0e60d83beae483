#include "library/escrituraAtomica.h"

#include "audio/Fallo.h"

#include <QSaveFile>

namespace tarvela {

void escribirAtomico(const std::filesystem::path& destino, const QByteArray& bytes) {
    QSaveFile f(QString::fromStdString(destino.string()));
    // Never fall back to writing the destination in place.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        f.cancelWriting();
        throw Fallo("No se pudo escribir " + destino.filename().string() + ".");
    }
}

} // namespace tarvela
