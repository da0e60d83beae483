#pragma once

// Main thread: the action runs inside the button's event handling.

#include "ui/controls/CaraBoton.h"

namespace tarvela {

// A flat push button, lit or unlit as its caller says. A click (press and release over
// the button, anywhere on its face) runs the action; the lit outline is not drawn.
//
// An action that depends on the keys held (Alt-click, Shift-click) takes the modifiers of
// the click itself, as the release brought them: never the keyboard's state when the action
// happens to run.
class BotonDJ : public CaraBoton {
    Q_OBJECT

public:
    using AccionConTeclas = std::function<void(Qt::KeyboardModifiers)>;

    BotonDJ(QString texto, Enlace<bool> activo, EstiloBoton estilo, std::function<void()> accion,
            QWidget* padre = nullptr);
    BotonDJ(QString texto, Enlace<bool> activo, EstiloBoton estilo, AccionConTeclas accion,
            QWidget* padre = nullptr);

    void ponerAccion(std::function<void()> accion);
    void ponerAccion(AccionConTeclas accion) { accion_ = std::move(accion); }

protected:
    bool apretado() const override { return armado_; }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    AccionConTeclas accion_;
    bool armado_ = false; // pressed, and the pointer is over the button
    bool apretando_ = false;
};

} // namespace tarvela
