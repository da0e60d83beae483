#pragma once

// Main thread.

#include "decks/EntornoMotor.h"

#include <QObject>
#include <QPalette>

#include <memory>

class QApplication;
class QWidget;

namespace tarvela {

class Motor;
class SenalesSalida;
class VentanaPreferencias;
class VentanaPrincipal;

// Places a window of its own over the middle of another, within that one's screen.
void centrarSobre(QWidget& ventana, const QWidget& sobre);

// The windowed application: the one engine, made when the window's content first needs
// it, its main window and its preferences window. Closing the main window ends the program
// and closes the projector output and the preferences window with it; so do SIGINT, SIGTERM
// and SIGHUP. On the way out the engine stops everything (a running recording is closed,
// the library saved, the audio stopped).
class TarvelaDJ : public QObject {
    Q_OBJECT

public:
    // The engine is made with `entorno` when first needed.
    explicit TarvelaDJ(EntornoMotor entorno = {});
    // Over an engine someone else owns (tests), which must outlive this object.
    explicit TarvelaDJ(Motor& motor);
    ~TarvelaDJ() override;

    Motor& motor();
    // The main window, made at the first call.
    VentanaPrincipal& ventana();
    // The preferences window exists once; asking again shows and raises it.
    VentanaPreferencias& preferencias();
    void mostrarPreferencias();
    bool conPreferencias() const { return preferencias_ != nullptr; }

    // Shows the main window and runs the event loop until the program ends; the exit status.
    int ejecutar();
    // Closes the main window, and with it the program.
    void salir();

    // The process's windowed start, once the application object exists. Does not return: the
    // process ends with the loop's status once the shutdown has run.
    static int iniciar();
    // The look of every window: the program's style (Fusion's, EstiloPrograma) with the dark
    // palette of the panels.
    static void prepararAspecto(QApplication& app);
    static QPalette paletaOscura();

private:
    void alCerrarVentana();
    // Stops the current engine on the way out.
    static void detener();

    EntornoMotor entorno_;
    std::unique_ptr<Motor> propio_;
    Motor* motor_ = nullptr;
    // Declared after the engine: they go first.
    std::unique_ptr<VentanaPreferencias> preferencias_;
    std::unique_ptr<VentanaPrincipal> ventana_;
    std::unique_ptr<SenalesSalida> senales_;
};

} // namespace tarvela
