#pragma once

// Main thread.

#include <QObject>
#include <QString>

namespace tarvela {

// The application's in-process requests between parts that do not know each other: one
// object for the whole program, whose signals any window connects to.
//
//   connect(&Notificaciones::centro(), &Notificaciones::mostrarAtajos, ...)
class Notificaciones : public QObject {
    Q_OBJECT

public:
    // The request's name where it has to be written down.
    static constexpr const char* nombreMostrarAtajos = "dj.mostrarAtajos";

    static Notificaciones& centro();

    // Asks the main window to show its keyboard-shortcut sheet.
    void pedirAtajos() { emit mostrarAtajos(); }
    // Asks the application to show its preferences window (made once, raised after).
    void pedirPreferencias() { emit mostrarPreferencias(); }
    // Tells the main window that one of its zones was shown or hidden (the key of the
    // standard store that changed).
    void avisarVerZona(const QString& clave) { emit verZonaCambiada(clave); }

signals:
    void mostrarAtajos();
    void mostrarPreferencias();
    void verZonaCambiada(const QString& clave);

private:
    Notificaciones() = default;
};

} // namespace tarvela
