#pragma once

// Main thread.

#include <QMainWindow>

namespace tarvela {

class Motor;
class Principal;

// The application's main window, "Tarvela DJ": the window body and the menus. The key
// handler is installed when it is first shown. Closing it ends the program (cerrada()).
//
// Shown by mostrar(): the first time the program runs it opens maximised, its frame within the
// free area of its screen; later it opens with the size and at the place the DJ left it
// (stored under "ventana.geometria" when it closes), brought within a screen. It can be made no
// smaller than its body's least size, nor than that free area where the screen is smaller:
// there the body scrolls rather than being drawn over itself.
class VentanaPrincipal : public QMainWindow {
    Q_OBJECT

public:
    explicit VentanaPrincipal(Motor& motor, QWidget* padre = nullptr);

    Motor& motor() const { return motor_; }
    Principal& contenido() const { return *contenido_; }

    // The screen's free area less the window's frame (none known before it is first shown).
    QSize areaLibre() const;

    static inline const QString claveGeometria = QStringLiteral("ventana.geometria");
    // Shows it: the first time at the place and size stored, else maximised.
    void mostrar();

signals:
    void cerrada();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ajustarMinimo();
    void guardarGeometria();

    Motor& motor_;
    Principal* contenido_;
    bool colocada_ = false;
};

} // namespace tarvela
