/*
 * Turns a left-button hold into a series of normalised points for an action. Press and move go
 * through seguir(), which clamps the point, moves the knob and reports; the release, and events
 * that end a hold without one, go through soltar(), which reports the end. Both rely on sujecion_
 * for whether the pad is held.
 */
#include "ui/decks/PadXY.h"

#include "ui/controls/Etiqueta.h"
#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// 0 … 1; what is not a number (a pad of no size) gives 0.
double unidad(double v) {
    // NaN fails the comparison and so takes the 0 branch; 1.4 gives 1 and -0.3 gives 0.
    return v >= 0 ? std::min(v, 1.0) : 0.0;
}

} // namespace

PadXY::PadXY(QString etiquetaX, QString etiquetaY, QColor color, Accion accion, QWidget* padre)
    : QWidget(padre), etiquetaX_(std::move(etiquetaX)), etiquetaY_(std::move(etiquetaY)),
      color_(std::move(color)), accion_(std::move(accion)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PadXY::~PadXY() {
    // A pad deleted with its panel gets no hide first.
    if (sujecion_.terminar() && accion_) accion_(0, 0, false);
}

QPointF PadXY::normalizar(QPointF p, QSizeF tam) {
    // Widget y grows downwards, so it is turned over: on a pad 200 by 100, (50, 25) becomes (0.25,
    // 0.75) and (250, -10) becomes (1, 1).
    return {unidad(p.x() / tam.width()), unidad(1 - p.y() / tam.height())};
}

QString PadXY::rotuloX() const {
    return u"← "_s + etiquetaX_ + u" →"_s;
}

QString PadXY::rotuloY() const {
    return u"↕ "_s + etiquetaY_;
}

QSize PadXY::sizeHint() const {
    return {200, 70};
}

QSize PadXY::minimumSizeHint() const {
    const QFontMetricsF fm(Etiqueta::fuente());
    // The 24 covers the two side margins of 4 and leaves 16 between the captions, which share one
    // line.
    return QSize(int(std::ceil(fm.horizontalAdvance(rotuloX() + rotuloY()))) + 24,
                 int(std::ceil(fm.height())) + 2 * int(margenEtiquetas));
}

void PadXY::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    if (!sujecion_.empezar()) return;
    seguir(e->position());
}

void PadXY::mouseMoveEvent(QMouseEvent* e) {
    // Moves reach the pad until the release, wherever the pointer goes: the press grabbed it.
    if (presionado()) seguir(e->position());
}

void PadXY::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    soltar();
}

bool PadXY::event(QEvent* e) {
    if (Sujecion::sinSuelta(*this, *e)) soltar();
    return QWidget::event(e);
}

void PadXY::seguir(QPointF posicion) {
    const QSizeF tam = size();
    const QPointF n = normalizar(posicion, tam);
    // Worked back from the clamped values, which keeps the knob's centre on the pad: a pointer at
    // x = 250 on a width of 200 puts it at 200.
    punto_ = QPointF(n.x() * tam.width(), (1 - n.y()) * tam.height());
    update();
    // Called last and through a copy: the action may destroy the pad, and accion_ with it, while
    // it runs.
    if (auto accion = accion_) accion(n.x(), n.y(), true);
}

void PadXY::soltar() {
    // A release that comes after the hold has already ended stops here, so the end is not reported
    // twice.
    if (!presionado()) return;
    const bool avisar = sujecion_.terminar();
    punto_.reset();
    // The action may delete the pad, so it is repainted only if it is still there afterwards.
    QPointer<PadXY> yo(this);
    if (auto accion = accion_; avisar && accion) accion(0, 0, false);
    if (yo) update();
}

void PadXY::pintar(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    dibujo::tarjeta(p, r, radio, Color::conOpacidad(color_, punto_ ? 0.2 : 0.08),
                    Color::conOpacidad(color_, 0.4));
    if (punto_) {
        const qreal d = diametroPerilla;
        QPainterPath circulo;
        circulo.addEllipse(QRectF(punto_->x() - d / 2, punto_->y() - d / 2, d, d));
        dibujo::rellenar(p, circulo, color_);
    }
    const QFontMetricsF fm(Etiqueta::fuente());
    const QRectF texto =
        r.adjusted(margenEtiquetas, margenEtiquetas, -margenEtiquetas, -margenEtiquetas);
    p.setFont(Etiqueta::fuente());
    p.setPen(Color::texto2);
    p.drawText(texto, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, rotuloX());
    p.drawText(texto, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, rotuloY());
}

void PadXY::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
