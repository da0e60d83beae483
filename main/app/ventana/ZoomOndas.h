#pragma once

// Main thread.

#include "ui/controls/Enlace.h"

#include <QObject>

namespace tarvela {

// The seconds of track the main window's close-ups show (8 when the window opens): one value
// for every close-up of every layout, so that zooming one zooms them all.
class ZoomOndas : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    double valor() const { return valor_; }
    void ponerValor(double v) {
        valor_ = v;
        emit cambio();
    }
    Enlace<double> enlace() { return enlazar(this, &ZoomOndas::valor, &ZoomOndas::ponerValor); }

signals:
    void cambio();

private:
    double valor_ = 8;
};

} // namespace tarvela
