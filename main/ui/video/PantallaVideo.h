#pragma once

// Main thread.

#include "decks/VideoMotor.h"
#include "ui/video/CaminoVideo.h"
#include "ui/video/FormaVideo.h"
#include "video/imagen/BufferBGRA.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace tarvela {

class VistaMetal;

// Every picture of the video mix inside the program (the master tile, the video page's
// previews, the video inside a turntable) and on the audience's screen: the latest frame the
// video engine rendered for one source, scaled by one factor and centred over black, fitted
// (bars) or filled (overflow cut off), the values drawn as they are.
//
// While the view is shown, every frame the engine publishes (cuadroPublicado) makes it take
// the engine's latest buffer, and redraw when it is a new one: a still output wakes nobody.
// The buffer is held, never copied: the GPU path uploads it into one texture that is reused,
// the painted path wraps it in a QImage. The engine renders only while something needs
// frames, and only frames that differ; in between the view keeps the last frame it got. No
// frame yet, or a channel other than 0 and 1: black.
//
// Source, fill mode and path are fixed at creation. The view may clip its drawing to a
// rounded rectangle or a circle (a QOpenGLWidget cannot be masked by its parent): set the
// shape before the view is first shown. On the GPU path a clipped view then stacks above
// its sibling widgets, so nothing can be drawn over it by them.
class PantallaVideo : public QWidget {
    Q_OBJECT

public:
    // `video`: the engine whose frames are shown, held weakly (none, or once it is gone:
    // black). The path is caminoPorDefecto(); asked for, the GPU wherever OpenGL can be made
    // (in software too), else the painted one.
    PantallaVideo(VideoMotor* video, VideoMotor::Fuente fuente, bool llenar = false,
                  QWidget* padre = nullptr);
    PantallaVideo(VideoMotor* video, VideoMotor::Fuente fuente, bool llenar, CaminoVideo camino,
                  QWidget* padre = nullptr);
    ~PantallaVideo() override;

    VideoMotor::Fuente fuente() const { return fuente_; }
    bool llenar() const { return llenar_; }
    CaminoVideo camino() const { return camino_; }

    const FormaVideo& forma() const { return forma_; }
    void ponerForma(FormaVideo f);

    // Takes the engine's latest buffer of the source and, when it is not the one shown,
    // keeps it and redraws. True when it changed.
    bool tomarCuadro();
    // The frame shown now; none: black.
    const std::shared_ptr<const BufferBGRA>& cuadro() const { return cuadro_; }
    // Counts the changes of cuadro(): what the GPU path compares before uploading.
    uint64_t generacion() const { return generacion_; }
    // Whether the view follows the engine's frames (only while it is shown).
    bool enMarcha() const { return bool(siguiendo_); }
    // The GL view on the GPU path; none on the painted one.
    VistaMetal* vistaGL() const { return gl_; }

    // Where the frame lands in the view, in logical pixels; empty without a frame.
    QRectF destino() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void pintar(QPainter& p) const;

    QPointer<VideoMotor> video_;
    const VideoMotor::Fuente fuente_;
    const bool llenar_;
    CaminoVideo camino_;
    FormaVideo forma_;
    std::shared_ptr<const BufferBGRA> cuadro_;
    QImage imagen_; // wraps cuadro_ on the painted path
    uint64_t generacion_ = 0;
    QMetaObject::Connection siguiendo_;
    VistaMetal* gl_ = nullptr; // a child, owned by Qt
};

} // namespace tarvela
