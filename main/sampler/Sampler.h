#pragma once

// Main thread.

#include <QObject>

namespace tarvela {

class Motor;

// The twelve sampler pads and their presets. The engine makes one last among its parts and
// ticks it every engine step.
class Sampler : public QObject {
    Q_OBJECT

public:
    // The engine owns the sampler and outlives it.
    explicit Sampler(Motor& motor);

    Motor& motor() const { return motor_; }

    // One step, every engine tick.
    void tick();

signals:
    void cambio();

private:
    Motor& motor_;
};

} // namespace tarvela
