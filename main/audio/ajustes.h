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

// With "TARVDJ_DATOS" set, what Qt stores for itself in the user's configuration folder
// (the file dialog's last folder and history, the colour dialog's own colours) goes into
// that folder as well. Before the first settings object is made.
void apartarAjustesQt();

} // namespace tarvela
