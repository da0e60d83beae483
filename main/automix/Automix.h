#pragma once

// Main thread.

#include <QObject>

namespace tarvela {

class Deck;
class Motor;

// The automatic DJ: keeps music going on decks 0 and 1 with timed transitions. The engine
// makes one, ticks it every engine step and tells it when a deck's track ends.
class Automix : public QObject {
    Q_OBJECT

public:
    // The engine owns Automix and outlives it.
    explicit Automix(Motor& motor);

    Motor& motor() const { return motor_; }

    // One step, every engine tick.
    void tick();
    // The deck reached the end of its track and stopped.
    void pistaTermino(Deck& deck);

signals:
    void cambio();

private:
    Motor& motor_;
};

} // namespace tarvela
