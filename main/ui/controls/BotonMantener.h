#pragma once

// Main thread: the action runs inside the button's event handling.

#include "ui/controls/CaraBoton.h"

namespace tarvela {

// A flat button for what acts only while held (cue, pitch bend, censor, pads): the action
// hears true at the press and false at the release, wherever the pointer is by then, once
// each. Lit while its caller says so or while held; its outline stays drawn when lit.
class BotonMantener : public CaraBoton {
    Q_OBJECT

public:
    BotonMantener(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                  std::function<void(bool)> accion, QWidget* padre = nullptr);

    void ponerAccion(std::function<void(bool)> accion) { accion_ = std::move(accion); }
    bool pulsado() const { return pulsado_; }
    bool iluminado() const override { return activo() || pulsado_; }

protected:
    bool contornoEncendido() const override { return true; }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // A held button that disappears (its tab closed, its window hidden) is released, so
    // that nothing it drives stays on.
    void hideEvent(QHideEvent* e) override;

private:
    void soltar();

    std::function<void(bool)> accion_;
    bool pulsado_ = false;
};

} // namespace tarvela
