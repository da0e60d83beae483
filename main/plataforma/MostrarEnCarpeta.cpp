/*
 * Asks the file manager over the session bus to select a file, and falls back to opening its
 * folder. The fallback is reached at once when there is no bus, or later from the watcher's
 * callback when the call fails.
 */
#include "plataforma/MostrarEnCarpeta.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QStringList>
#include <QUrl>

namespace tarvela {

void mostrarEnCarpeta(const std::filesystem::path& archivo) {
    const QString ruta = QFile::decodeName(QByteArray(archivo.c_str()));
    const QUrl carpeta =
        QUrl::fromLocalFile(QFile::decodeName(QByteArray(archivo.parent_path().c_str())));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(carpeta);
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("/org/freedesktop/FileManager1"),
                                                    QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, left empty here.
    m << QStringList{QUrl::fromLocalFile(ruta).toString()} << QString();
    // Owned by the application object until its answer came.
    auto* espera = new QDBusPendingCallWatcher(bus.asyncCall(m), QCoreApplication::instance());
    // The lambda holds its own copy of the folder's URL, because this function has returned by the
    // time it runs.
    QObject::connect(espera, &QDBusPendingCallWatcher::finished, espera,
                     [carpeta](QDBusPendingCallWatcher* w) {
                         if (w->isError()) QDesktopServices::openUrl(carpeta);
                         // Deferred, as the watcher is still emitting the signal that runs this.
                         w->deleteLater();
                     });
}

} // namespace tarvela
