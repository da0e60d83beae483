#pragma once

// Main thread.

#include <QMainWindow>

namespace tarvela {

class Motor;

// The application's main window, "Tarvela DJ": the window body and the menus. The key
// handler is installed when it is first shown. Closing it ends the program (cerrada()).
class VentanaPrincipal : public QMainWindow {
    Q_OBJECT

public:
    explicit VentanaPrincipal(Motor& motor, QWidget* padre = nullptr);

    Motor& motor() const { return motor_; }

    // The window body over the engine.
    static QWidget* crearContenido(Motor& motor);

signals:
    void cerrada();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Motor& motor_;
};

} // namespace tarvela
