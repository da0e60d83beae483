#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace tarvela {

class Motor;
class VideoMotor;

// The "Fotos" tab: the slideshow's folder ("Elegir carpeta de fotos…", then its name and how
// many photos it holds) and how many beats each photo stays. Both are preferences; choosing
// the folder already set changes nothing and saves nothing.
class PanelFotos : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 12;
    static constexpr int anchoIntervalo = 100;

    PanelFotos(Motor& motor, VideoMotor& video, QWidget* padre = nullptr);

    // "Sin carpeta", or "<carpeta> · n fotos".
    static QString estado(const QString& carpeta, int fotos);

    // What the folder button runs.
    void elegirCarpeta();

    QToolButton& botonCarpeta() const { return *carpeta_; }
    QLabel& textoEstado() const { return *estado_; }
    QComboBox& intervalo() const { return *intervalo_; }

private:
    void refrescar();

    QPointer<Motor> motor_;
    QPointer<VideoMotor> video_;
    QToolButton* carpeta_;
    QLabel* estado_;
    QComboBox* intervalo_;
};

} // namespace tarvela
