#pragma once

// Any thread: every function but revisarSoltado, which is called on the main thread.
// motivoInservible reads the disk and opens the file: never call it on the main thread.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarvela {

class Ejecutor;

// The path's own bytes of a local file address: QUrl::toLocalFile reads them as UTF-8 and
// puts U+FFFD for every byte that is not, which names another file.
QByteArray bytesDeRuta(const QUrl& url);

// The text of a path when the library can hold it: none when its bytes are not valid UTF-8.
std::optional<QString> rutaComoTexto(const QByteArray& ruta);

// A path as one readable line: its UTF-8 as it is, every other byte, control characters and
// the backslash as \xNN.
QString rutaLegible(const QByteArray& ruta);

// Why the file or folder at `ruta`, handed over by the user (a drop), cannot be used, as the
// end of a sentence ("ya no existe"); none when it can. Usable: a file of a kind the library
// takes that opens with sound or picture and a length; with `carpetas`, also a folder that
// holds such a file (by its name) somewhere below it.
std::optional<QString> motivoInservible(const QByteArray& ruta, bool carpetas = true);

// Calls `cada` with every file below the folder whose name is of a kind the library takes,
// until it returns false. Hidden files and folders are skipped, and symbolic links to folders
// are not followed. Reads the disk.
void recorrerMedios(const QByteArray& carpeta, const std::function<bool(const QByteArray&)>& cada);

// The window's warning for it: "No se puede usar «nombre»: motivo".
QString avisoInservible(const QByteArray& ruta, const QString& motivo);

// The warning of a drop of several locations that could not be used: the first one's, and
// how many more there were.
QString avisoVarios(const QString& primero, int mas);

// The warning for a dropped text in which no track of the library is named.
QString avisoSinPistas();

// Checks a dropped location on `fondo` and hands the warning (none: usable) to `listo` on
// `principal`, unless `contexto` is gone by then. Non-local addresses get their warning at
// once, without a job.
void revisarSoltado(const QUrl& url, bool carpetas, Ejecutor& fondo,
                    std::shared_ptr<Ejecutor> principal, QPointer<QObject> contexto,
                    std::function<void(std::optional<QString> aviso)> listo);

} // namespace tarvela
