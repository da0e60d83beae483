#pragma once

// Main thread (QSettings objects are not shared across threads).

#include <QString>

class QSettings;

namespace tarvela {

// The settings store. With "TARVDJ_DATOS" set it is a separate file inside that folder
// and never the user's own settings, even if that file cannot be written.
QSettings& ajustes();
// The file of that store.
QString archivoAjustes();

// The user's settings store, whatever the environment says.
QSettings& ajustesEstandar();

} // namespace tarvela
