#pragma once

// Any thread.

#include <QByteArray>
#include <QString>

namespace tarvela {

// The absolute path with symbolic links and "." and ".." resolved; the path unchanged when
// it cannot be resolved (for one, when nothing exists there).
QString rutaReal(const QString& ruta);
// The same on the file system's own bytes, which need not be text.
QByteArray rutaRealEnBytes(const QByteArray& ruta);

} // namespace tarvela
