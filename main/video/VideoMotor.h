#pragma once

// Main thread.

#include <QObject>

namespace tarvela {

class Deck;
class Motor;

// The video engine: mixes the first two decks' pictures into frames. The engine makes one
// during its construction and ticks it every engine step; the decks tell it about their
// clips and transport.
class VideoMotor : public QObject {
    Q_OBJECT

public:
    // The engine owns the video engine and outlives it.
    explicit VideoMotor(Motor& motor);

    Motor& motor() const { return motor_; }

    // One step, every engine tick.
    void tick();
    // The deck's clip may have changed: follow its videoURL.
    void recargar(Deck& deck);
    // The deck started or stopped, or its rate changed.
    void alCambiarTransporte(Deck& deck);
    // The deck's playhead jumped.
    void alSaltar(Deck& deck);
    // Reads the photo folder of the preferences again.
    void cargarFotos();

signals:
    void cambio();

private:
    Motor& motor_;
};

} // namespace tarvela
