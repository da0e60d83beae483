#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;

namespace tarvela {

class BotonDJ;
class ControlesMezcla;
class CrossfaderVista;
class Motor;

// Under the program preview: one button per video transition, the chosen one lit, and the
// "Split Audio/Video" switch; while it is on, the "Video" crossfader that then alone moves
// the picture. Its value is kept while the switch is off.
class ControlesTransicion : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 4;
    static constexpr int separacionSplit = 6;
    static constexpr int altoBoton = 20;
    static constexpr int altoCrossfader = 24;

    // The mixer controls are the engine's (`Motor::controles()`), followed from now on.
    explicit ControlesTransicion(Motor& motor, QWidget* padre = nullptr);

    int cuantosBotones() const { return int(botones_.size()); }
    BotonDJ& boton(int k) const { return *botones_[size_t(k)]; }
    QCheckBox& split() const { return *split_; }
    QLabel& rotuloVideo() const { return *rotuloVideo_; }
    CrossfaderVista& crossfaderVideo() const { return *crossfader_; }

private:
    void refrescar();

    QPointer<Motor> motor_;
    QPointer<ControlesMezcla> controles_;
    std::vector<BotonDJ*> botones_;
    QCheckBox* split_;
    QLabel* rotuloVideo_;
    CrossfaderVista* crossfader_;
};

} // namespace tarvela
