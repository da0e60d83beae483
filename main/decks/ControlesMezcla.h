#pragma once

// Main thread.

#include <QObject>
#include <QPointer>

namespace tarvela {

class Motor;

// The master section's controls: audio and video crossfaders, master volume, headphone
// mix and volume. Changes reach the real-time mixer at once, under its lock, or through
// the engine's volume and fader-start operations. A value that is not a finite number is
// ignored: it would reach the render thread's arithmetic.
class ControlesMezcla : public QObject {
    Q_OBJECT

public:
    Motor* motor() const;
    void ponerMotor(Motor* m);

    // -1 fully left ... 1 fully right. Only a change re-applies the mixer volumes and then
    // runs the crossfader's fader start with the previous position.
    double crossfader() const { return crossfader_; }
    void ponerCrossfader(double v);
    // Read by the video engine every tick.
    double crossfaderVideo() const { return crossfaderVideo_; }
    void ponerCrossfaderVideo(double v);
    // Each assignment, also of the same value, is written into the mixer.
    double maestro() const { return maestro_; }
    void ponerMaestro(double v);
    double cueMezcla() const { return cueMezcla_; }
    void ponerCueMezcla(double v);
    double cueVolumen() const { return cueVolumen_; }
    void ponerCueVolumen(double v);

signals:
    void cambio();

private:
    QPointer<Motor> motor_;
    double crossfader_ = 0;
    double crossfaderVideo_ = 0;
    double maestro_ = 0.9;
    double cueMezcla_ = 0;
    double cueVolumen_ = 0.8;
};

} // namespace tarvela
