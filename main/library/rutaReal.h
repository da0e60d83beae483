#pragma once

// Any thread.

#include <QString>

namespace tarvela {

// The absolute path with symbolic links and "." and ".." resolved; the path unchanged when
// it cannot be resolved (for one, when nothing exists there).
QString rutaReal(const QString& ruta);

} // namespace tarvela
