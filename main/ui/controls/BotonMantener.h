#pragma once

// Main thread: the action runs inside the button's event handling.

#include "ui/controls/CaraBoton.h"
#include "ui/controls/Sujecion.h"

namespace tarvela {

// A flat button for what acts only while held (cue, pitch bend, censor, pads): the action
// hears true at the press and false at the release, wherever the pointer is by then, once
// each. Lit while its caller says so or while held; its outline stays drawn when lit.
//
// A held button that is hidden (its tab closed, its window hidden), disabled or destroyed
// lets go too, so that nothing it drives stays on.
//
// The second form of the action also hears the keyboard modifiers of the mouse event itself,
// read at the press and again at the release (the CUE button's Ctrl = slip); a release
// that comes without an event (hidden, disabled, destroyed) carries none.
class BotonMantener : public CaraBoton {
    Q_OBJECT

public:
    using AccionConTeclas = std::function<void(bool presionado, Qt::KeyboardModifiers teclas)>;

    BotonMantener(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                  std::function<void(bool)> accion, QWidget* padre = nullptr);
    BotonMantener(QString texto, Enlace<bool> activo, EstiloBoton estilo, AccionConTeclas accion,
                  QWidget* padre = nullptr);
    ~BotonMantener() override;

    void ponerAccion(std::function<void(bool)> accion);
    void ponerAccion(AccionConTeclas accion) { accion_ = std::move(accion); }
    // The object the action drives (a deck, the sampler): once it is gone, a button that
    // lets go (destroyed with its panel after the model, say) no longer calls the action.
    void vigilar(QObject* destino) { sujecion_.vigilar(destino); }
    bool pulsado() const { return sujecion_.sujeto(); }
    bool iluminado() const override { return activo() || pulsado(); }

protected:
    bool contornoEncendido() const override { return true; }
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void soltar(Qt::KeyboardModifiers teclas = Qt::NoModifier);
    void llamar(bool presionado, Qt::KeyboardModifiers teclas = Qt::NoModifier);

    AccionConTeclas accion_;
    Sujecion sujecion_;
};

} // namespace tarvela
