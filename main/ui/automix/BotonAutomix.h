#pragma once

// Main thread: the click runs inside the button's event handling.

#include "ui/controls/BotonEtiqueta.h"

#include <QPointer>

namespace tarvela {

class Automix;

// The header's Automix switch: "Automix" with the infinity symbol on a faint fill while off,
// "Automix activo" in white on purple while on, each with its tooltip. A click switches
// Automix the other way.
class BotonAutomix : public BotonEtiqueta {
    Q_OBJECT

public:
    explicit BotonAutomix(Automix& automix, QWidget* padre = nullptr);

    // What it shows for a state.
    static QString texto(bool activo);
    static AspectoBoton aspecto(bool activo);
    static QString ayuda(bool activo);

private:
    // Takes the state Automix is in.
    void refrescar();

    QPointer<Automix> automix_;
    bool mostrado_;
};

} // namespace tarvela
