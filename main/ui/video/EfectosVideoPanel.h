#pragma once

// Main thread.

#include <QWidget>

namespace tarvela {

class Motor;
class SlotVisualVista;
class VideoMotor;
class VisualesPlato;

// The "Efectos visuales" tab: the visual slots of decks 1 and 2 (the video engine's two
// channels) and the program's two slots, applied after the A/B transition.
class EfectosVideoPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 14;

    EfectosVideoPanel(Motor& motor, VideoMotor& video, QWidget* padre = nullptr);

    VisualesPlato& plato(int i) const { return *platos_[i]; }
    SlotVisualVista& master(int k) const { return *master_[k]; }

private:
    VisualesPlato* platos_[2];
    SlotVisualVista* master_[2];
};

} // namespace tarvela
