/*
 * Takes the newest rendered frame of one source and shows it by one of two paths chosen at
 * construction. showEvent takes a frame and connects to the engine's cuadroPublicado, hideEvent
 * disconnects, and each publication in between runs tomarCuadro. On the painted path that wraps
 * the frame in imagen_ and schedules a repaint, which ends in pintar. On the GPU path the child
 * gl_ reads the frame, its generation, destino() and the shape back from this object.
 */
#include "ui/video/PantallaVideo.h"

#include "ui/controls/dibujo.h"
#include "ui/video/EncuadreVideo.h"
#include "ui/video/VistaMetal.h"

#include <QPainter>

namespace tarvela {

PantallaVideo::PantallaVideo(VideoMotor* video, VideoMotor::Fuente fuente, bool llenar,
                             QWidget* padre)
    : PantallaVideo(video, fuente, llenar, caminoPorDefecto(), padre) {}

// A request for the GPU holds only if hayOpenGL() agrees, so camino() tells the path in use, not
// the one asked for. The other methods rely on gl_ being set exactly when camino_ is gpu.
PantallaVideo::PantallaVideo(VideoMotor* video, VideoMotor::Fuente fuente, bool llenar,
                             CaminoVideo camino, QWidget* padre)
    : QWidget(padre), video_(video), fuente_(fuente), llenar_(llenar),
      camino_(camino == CaminoVideo::gpu && hayOpenGL() ? CaminoVideo::gpu : CaminoVideo::pintado) {
    if (camino_ == CaminoVideo::gpu) {
        gl_ = new VistaMetal(*this);
        gl_->seguirVista();
    } else {
        // Every pixel is painted, black where there is no picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

PantallaVideo::~PantallaVideo() = default;

void PantallaVideo::ponerForma(FormaVideo f) {
    forma_ = f;
    if (camino_ == CaminoVideo::pintado)
        // Outside the shape the parent shows through.
        setAttribute(Qt::WA_OpaquePaintEvent, !forma_.recorta());
    else
        gl_->ponerRecorte(forma_.recorta());
    update();
    if (gl_) gl_->update();
}

bool PantallaVideo::tomarCuadro() {
    std::shared_ptr<const BufferBGRA> b = video_ ? video_->ultimoBuffer(fuente_) : nullptr;
    // Buffers are compared by address, not by content. Holding cuadro_ keeps the old buffer alive,
    // so a new one cannot turn up at the same address and pass for it.
    if (b == cuadro_) return false;
    // Once the old buffer is let go, imagen_ may point at freed pixels, so it has to be wrapped
    // anew in this same call, before any painting; update() only schedules one.
    cuadro_ = std::move(b);
    ++generacion_;
    if (camino_ == CaminoVideo::gpu) {
        gl_->update();
    } else {
        // A view of the engine's pixels, read only: the QImage never owns or copies them.
        imagen_ = cuadro_ ? QImage(static_cast<const uchar*>(cuadro_->datos()), cuadro_->ancho(),
                                   cuadro_->alto(), qsizetype(cuadro_->paso()),
                                   QImage::Format_ARGB32_Premultiplied)
                          : QImage();
        update();
    }
    return true;
}

QRectF PantallaVideo::destino() const {
    if (!cuadro_) return {};
    return encuadreVideo(size(), QSizeF(cuadro_->ancho(), cuadro_->alto()), llenar_);
}

void PantallaVideo::pintar(QPainter& p) const {
    const QRectF r = rect();
    if (r.isEmpty()) return;
    if (forma_.recorta()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(forma_.camino(r), Qt::IntersectClip);
    }
    // Black where the picture leaves room, reaching a pixel under it so that no seam shows;
    // then the picture (a premultiplied picture over black is drawn as its values are).
    const QRectF d = destino() & r;
    // Without a frame destino() is empty, so that case ends here too.
    if (d.isEmpty()) {
        p.fillRect(r, Qt::black);
        return;
    }
    // For d from y = 30 to 570 in a view 600 high, the top bar covers 0 to 31 and the bottom one
    // 569 to 600.
    if (d.top() > r.top()) p.fillRect(QRectF(r.left(), r.top(), r.width(), d.top() + 1), Qt::black);
    if (d.bottom() < r.bottom())
        p.fillRect(QRectF(r.left(), d.bottom() - 1, r.width(), r.bottom() - d.bottom() + 1),
                   Qt::black);
    if (d.left() > r.left())
        p.fillRect(QRectF(r.left(), d.top(), d.left() + 1, d.height()), Qt::black);
    if (d.right() < r.right())
        p.fillRect(QRectF(d.right() - 1, d.top(), r.right() - d.right() + 1, d.height()),
                   Qt::black);
    // The picture gets the whole destino(), not d: when filling it overhangs the view, and
    // squeezing it into the cut rectangle would distort it.
    dibujo::imagenEscalada(p, destino(), imagen_, r, forma_.recorta());
}

void PantallaVideo::paintEvent(QPaintEvent*) {
    if (camino_ != CaminoVideo::pintado) return;
    QPainter p(this);
    pintar(p);
}

void PantallaVideo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    tomarCuadro();
    // The test on siguiendo_ keeps a repeated show event from connecting twice.
    if (video_ && !siguiendo_)
        siguiendo_ = connect(video_, &VideoMotor::cuadroPublicado, this, [this] { tomarCuadro(); });
}

void PantallaVideo::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    disconnect(siguiendo_);
    siguiendo_ = {};
}

void PantallaVideo::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The GL child is in no layout, so it has to be told of the new size.
    if (gl_) gl_->seguirVista();
}

} // namespace tarvela
