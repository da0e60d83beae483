/*
 * Moves a data file aside within its own folder under a dated name, trying numbered names while
 * the earlier ones are taken.
 */
#include "library/apartarArchivo.h"

#include <QDateTime>
#include <QFile>

namespace tarvela {

using namespace Qt::StringLiterals;

Apartado apartarArchivo(const std::filesystem::path& archivo, const QString& base) {
    std::error_code ec;
    if (!std::filesystem::exists(archivo, ec)) return {true, {}};
    const QString prefijo =
        base + u" ilegible "_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH.mm.ss"_s);
    for (int n = 1; n < 100; ++n) {
        const QString nombre =
            prefijo + (n > 1 ? u" "_s + QString::number(n) : QString()) + u".json"_s;
        const std::filesystem::path destino = archivo.parent_path() / nombre.toStdString();
        // QFile::rename never replaces an existing file.
        if (QFile::rename(QString::fromStdString(archivo.string()),
                          QString::fromStdString(destino.string())))
            return {true, destino};
        // The name is free and yet the move failed, so another number would not help.
        if (!std::filesystem::exists(destino, ec)) return {};
    }
    // All 99 names, the bare one and " 2" to " 99", were taken.
    return {};
}

} // namespace tarvela
