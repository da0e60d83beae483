#include "ui/decks/VistaOnda.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/Sujecion.h"
#include "ui/controls/dibujo.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

const QColor fondoOnda = Color::rgb(0.02, 0.03, 0.05);

// One notch of a notched wheel (an angle of 120) counts as this much of a touchpad's
// scrolling in pixels.
constexpr double deltaPorMuesca = 5;

const QFont& fuenteBadge() {
    static const QFont f = dibujo::fuente(10, QFont::ExtraBold);
    return f;
}

} // namespace

VistaOnda::VistaOnda(QWidget* padre) : VistaOnda(RelojPantalla::compartido(), padre) {}

VistaOnda::VistaOnda(RelojPantalla& reloj, QWidget* padre) : QWidget(padre), reloj_(reloj) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    reloj.seguir(this);
}

VistaOnda::~VistaOnda() {
    terminarScratch();
}

void VistaOnda::ponerTipo(Tipo t) {
    if (t == tipo_) return;
    terminarScratch();
    tipo_ = t;
    update();
}

bool VistaOnda::esquemaNivel() {
    const Motor* m = Motor::actual();
    return !m || m->prefs().colorOnda == ColorOnda::nivel;
}

Deck* VistaOnda::deck() const {
    return deck_;
}

void VistaOnda::ponerDeck(Deck* d) {
    if (d == deck_) return;
    terminarScratch();
    deck_ = d;
    seguirDeck();
    update();
}

void VistaOnda::seguirDeck() {
    for (QMetaObject::Connection& c : enlacesDeck_)
        disconnect(c);
    Deck* d = deck_;
    if (!d) return;
    const auto pedir = [this] { reloj_.pedir(this); };
    enlacesDeck_[0] = connect(d, &Deck::cambio, this, pedir);
    enlacesDeck_[1] = connect(d, &Deck::relojMovido, this, &VistaOnda::alMoverReloj);
    if (const Motor* m = d->motor())
        enlacesDeck_[2] = connect(m, &Motor::prefsCambiadas, this, pedir);
}

void VistaOnda::alMoverReloj() {
    const Deck* d = deck_;
    if (!d) return;
    // The close-up scrolls with every move; the overview's picture changes only when its
    // playhead reaches other pixels.
    if (tipo_ != Tipo::general || huellaGeneral(*d, devicePixelRatioF()) != huellaPintada_)
        reloj_.pedir(this);
}

void VistaOnda::ponerZoom(double z) {
    if (z == zoom_) return;
    zoom_ = z;
    update();
}

void VistaOnda::ponerNumero(std::optional<QString> n) {
    if (n == numero_) return;
    numero_ = std::move(n);
    update();
}

void VistaOnda::ponerRadio(qreal r) {
    radio_ = std::max<qreal>(r, 0);
    // Square, the view covers its bounds; rounded, what lies behind the corners must be
    // painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, radio_ == 0);
    update();
}

QSize VistaOnda::sizeHint() const {
    switch (tipo_) {
    case Tipo::general:
        return {400, 26};
    case Tipo::detalle:
        return {400, 100};
    case Tipo::vertical:
        return {100, 400};
    }
    return {};
}

void VistaOnda::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

void VistaOnda::pintar(QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (radio_ <= 0) {
        pintarMarco(p);
        return;
    }
    // Rounded: the frame is painted into an image of its own, its corners cut away there
    // with a mask, and the image copied. A clip would do the same, but setting one allocates
    // at every frame, and a clipped image is no longer blended straight.
    const qreal k = dibujo::escala(p);
    const QSize px(int(std::ceil(width() * k)), int(std::ceil(height() * k)));
    if (px.isEmpty()) return;
    const qreal radio = std::min({radio_, width() / 2.0, height() / 2.0});
    if (!redondo_ || redondo_->imagen.size() != px || redondo_->imagen.devicePixelRatio() != k ||
        redondo_->radio != radio) {
        redondo_.reset();
        auto r = std::make_unique<MarcoRedondo>();
        r->radio = radio;
        r->imagen = QImage(px, QImage::Format_ARGB32_Premultiplied);
        r->imagen.setDevicePixelRatio(k);
        // The coverage of a rounded square 2 radii wide, whose quarters are the corners.
        const int lado = int(std::ceil(2 * r->radio * k));
        r->esquinas = QImage(lado, lado, QImage::Format_ARGB32_Premultiplied);
        r->esquinas.setDevicePixelRatio(k);
        r->esquinas.fill(Qt::transparent);
        QPainter q(&r->esquinas);
        q.setRenderHint(QPainter::Antialiasing);
        q.fillPath(dibujo::redondeado(QRectF(0, 0, 2 * r->radio, 2 * r->radio), r->radio),
                   Color::negro);
        q.end();
        r->pintor.begin(&r->imagen);
        redondo_ = std::move(r);
    }
    MarcoRedondo& r = *redondo_;
    QPainter& q = r.pintor;
    q.setCompositionMode(QPainter::CompositionMode_SourceOver);
    q.setRenderHint(QPainter::SmoothPixmapTransform, false);
    pintarMarco(q);
    q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const qreal a = r.radio, w = width(), h = height();
    const int c = r.esquinas.width() / 2;
    const QPointF esquinas[] = {{0, 0}, {w - a, 0}, {0, h - a}, {w - a, h - a}};
    for (int i = 0; i < 4; ++i)
        q.drawImage(esquinas[i], r.esquinas, QRectF(i % 2 ? c : 0, i / 2 ? c : 0, c, c));
    q.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPointF(0, 0), r.imagen);
}

QRectF VistaOnda::enPixeles(const QRectF& r, qreal k) {
    return QRectF(QPointF(dibujo::alPixel(r.left(), k), dibujo::alPixel(r.top(), k)),
                  QPointF(dibujo::alPixel(r.right(), k), dibujo::alPixel(r.bottom(), k)));
}

void VistaOnda::pintarMarco(QPainter& p) {
    p.fillRect(rect(), fondoOnda);
    const Deck* d = deck_;
    if (!d || d->picos().empty() || !(d->duracion() > 0)) {
        pintarBadge(p, 0);
        return;
    }
    if (tipo_ == Tipo::general)
        pintarGeneral(p, *d);
    else
        pintarDetalle(p, *d);
}

void VistaOnda::pintarBadge(QPainter& p, int id) {
    if (numero_)
        rotuloBadge_.dibujar(p, {4, 2}, *numero_, fuenteBadge(), Color::deck(std::max(id, 0)));
}

// ---- Gestures ----

Deck* VistaOnda::conPista() const {
    Deck* d = deck_;
    if (!d || !d->pista() || d->cargando() || !(d->duracion() > 0)) return nullptr;
    return d;
}

double VistaOnda::coordenada(QPointF p) const {
    return tipo_ == Tipo::vertical ? p.y() : p.x();
}

double VistaOnda::extension() const {
    return tipo_ == Tipo::vertical ? height() : width();
}

void VistaOnda::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    Deck* d = conPista();
    if (!d || width() <= 0 || height() <= 0) return;
    if (tipo_ == Tipo::general) {
        d->buscar(d->duracion() * (e->position().x() / width()));
        return;
    }
    terminarScratch();
    d->empezarScratch();
    ultimo_ = Muestra{coordenada(e->position()), double(e->timestamp()) / 1000};
}

void VistaOnda::mouseMoveEvent(QMouseEvent* e) {
    if (tipo_ == Tipo::general) {
        Deck* d = conPista();
        if (!d || !(e->buttons() & Qt::LeftButton) || width() <= 0 || d->tocando()) return;
        d->buscar(d->duracion() * std::clamp(e->position().x() / width(), 0.0, 1.0));
        return;
    }
    if (!ultimo_) return;
    Deck* d = deck_;
    if (!d) return;
    const double t = double(e->timestamp()) / 1000;
    const double dt = std::max(t - ultimo_->tiempo, pasoMinimo);
    const double c = coordenada(e->position());
    const double f = (c - ultimo_->coordenada) / extension();
    // Pulling later material towards the playhead plays forwards; a whole view length in
    // `zoom` seconds is normal speed.
    const double v = (tipo_ == Tipo::vertical ? f : -f) * zoom_ / dt;
    d->moverScratch(v);
    ultimo_ = Muestra{c, double(e->timestamp()) / 1000};
}

void VistaOnda::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    if (tipo_ == Tipo::general) {
        Deck* d = conPista();
        if (!d || width() <= 0) return;
        d->buscar(d->duracion() * std::clamp(e->position().x() / width(), 0.0, 1.0));
        return;
    }
    terminarScratch();
}

void VistaOnda::terminarScratch() {
    if (!ultimo_) return;
    ultimo_.reset();
    if (Deck* d = deck_) {
        d->moverScratch(0);
        d->terminarScratch();
    }
}

void VistaOnda::wheelEvent(QWheelEvent* e) {
    // Taken here whatever the presentation: a wheel over a waveform never scrolls what
    // holds it.
    e->accept();
    if (tipo_ == Tipo::general || !conPista()) return;
    const QPoint px = e->pixelDelta();
    const double delta = !px.isNull() ? px.y() : e->angleDelta().y() / 120.0 * deltaPorMuesca;
    cambiarZoom(zoom_ * (1 - 0.02 * delta));
}

bool VistaOnda::event(QEvent* e) {
    // Hidden or disabled, the view gets no release: the scratch ends here.
    if (Sujecion::sinSuelta(*this, *e)) terminarScratch();
    if (e->type() != QEvent::NativeGesture) return QWidget::event(e);
    auto* g = static_cast<QNativeGestureEvent*>(e);
    e->accept();
    if (g->gestureType() == Qt::ZoomNativeGesture && tipo_ != Tipo::general && conPista())
        cambiarZoom(zoom_ / (1 + g->value()));
    return true;
}

void VistaOnda::cambiarZoom(double nuevo) {
    // A zoom that is not a number (set by the owner) stays as it is.
    if (std::isnan(nuevo)) return;
    ponerZoom(std::clamp(nuevo, zoomMinimo, zoomMaximo));
    if (alCambiarZoom) {
        auto aviso = alCambiarZoom;
        aviso(zoom_);
    }
}

} // namespace tarvela
