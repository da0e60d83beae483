#pragma once

// Main thread.

#include <QObject>

namespace tarvela {

// The master meter and the recording clock, filled by the engine's tick.
class Medidor : public QObject {
    Q_OBJECT

public:
    // The master output level; not published with the rest (see maestroMovido()), the
    // meters read it when they draw.
    float maestro() const { return maestro_; }
    void ponerMaestro(float v);
    // The limiter is reducing gain now.
    bool limitando() const { return limitando_; }
    void ponerLimitando(bool v);
    // Seconds recorded so far. Observers are told once per whole second, not every tick.
    double grabado() const { return grabado_; }
    void ponerGrabado(double v);

signals:
    void cambio();
    // The master level moved; never sent while the output rests.
    void maestroMovido();

private:
    float maestro_ = 0;
    bool limitando_ = false;
    double grabado_ = 0;
};

} // namespace tarvela
