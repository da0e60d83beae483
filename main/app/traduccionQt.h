#pragma once

// Main thread, once the application object exists and before the first window.

class QCoreApplication;
class QTranslator;

namespace tarvela {

// Makes Qt speak Spanish whatever the system's language, as the rest of the program does:
// Qt's own texts (the file and colour dialogs, the text fields' context menu, the message
// boxes' buttons) from its Spanish translation, and every date and number Qt formats through
// the Spanish locale. The translation installed, owned by the application; none when it was
// not found, and those texts stay in English.
QTranslator* instalarEspanol(QCoreApplication& app);

inline constexpr const char* sinTraduccionQt =
    "Tarvela DJ: no se encontró la traducción de Qt al español (qtbase_es.qm, del paquete "
    "qt6-translations-l10n); los diálogos de Qt se verán en inglés.";

} // namespace tarvela
