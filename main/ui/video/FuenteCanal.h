#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

class QComboBox;

namespace tarvela {

class VideoMotor;

// Under a channel's preview: "Sin video:" and what channel `i` (0 or 1) shows while its deck
// has no clip, and, only for "Visualizador", which visual. The visual picker keeps its value
// while it is hidden.
class FuenteCanal : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 6;
    static constexpr int anchoFuente = 110;
    static constexpr int anchoVisual = 100;

    FuenteCanal(VideoMotor& video, int i, QWidget* padre = nullptr);

    int canal() const { return i_; }
    QComboBox& fuente() const { return *fuente_; }
    QComboBox& visual() const { return *visual_; }

private:
    void refrescar();

    QPointer<VideoMotor> video_;
    const int i_;
    QComboBox* fuente_;
    QComboBox* visual_;
};

} // namespace tarvela
