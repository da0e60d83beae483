#pragma once

// Main thread.

#include <QObject>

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

signals:
    void mostrarAtajos();

private:
    Notificaciones() = default;
};

} // namespace tarvela
