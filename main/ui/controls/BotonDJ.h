#pragma once

// Main thread: the action runs inside the button's event handling.

#include "ui/controls/CaraBoton.h"

namespace tarvela {

// A flat push button, lit or unlit as its caller says. A click (press and release over
// the button, anywhere on its face) runs the action; the lit outline is not drawn.
class BotonDJ : public CaraBoton {
    Q_OBJECT

public:
    BotonDJ(QString texto, Enlace<bool> activo, EstiloBoton estilo, std::function<void()> accion,
            QWidget* padre = nullptr);

    void ponerAccion(std::function<void()> accion) { accion_ = std::move(accion); }

protected:
    bool apretado() const override { return armado_; }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> accion_;
    bool armado_ = false; // pressed, and the pointer is over the button
    bool apretando_ = false;
};

} // namespace tarvela
