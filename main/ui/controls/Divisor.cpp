/*
 * Turns a drag on a thin bar into a new value for the bound size. The press fixes the starting
 * size and pointer position, and seguir computes each later size from those two, not from the
 * previous step. inicio_ doubles as the mark that a drag is on: moves and releases without it are
 * ignored.
 */
#include "ui/controls/Divisor.h"

#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tarvela {

Divisor::Divisor(Eje eje, Enlace<double> valor, Rango rango, double signo, QWidget* padre)
    : QWidget(padre), eje_(eje), valor_(std::move(valor)), rango_(rango), signo_(signo) {
    if (eje_ == Eje::vertical) {
        setFixedWidth(grosor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setCursor(Qt::SizeHorCursor);
    } else {
        setFixedHeight(grosor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::SizeVerCursor);
    }
    setToolTip(QStringLiteral("Arrastra para cambiar el tamaño"));
}

void Divisor::pintar(QPainter& p) const {
    // The whole bar takes the pointer; only the grip is seen.
    const QSizeF agarre = eje_ == Eje::horizontal ? QSizeF(70, 3) : QSizeF(3, 50);
    const QRectF r(QPointF(width() - agarre.width(), height() - agarre.height()) / 2, agarre);
    const QColor color =
        encima_ || inicio_ ? Color::deckA : Color::conOpacidad(Color::blanco, 0.18);
    p.setRenderHint(QPainter::Antialiasing);
    dibujo::rellenar(p, dibujo::capsula(r), color);
}

void Divisor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

void Divisor::enterEvent(QEnterEvent*) {
    encima_ = true;
    update();
}

void Divisor::leaveEvent(QEvent*) {
    encima_ = false;
    update();
}

void Divisor::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    // Asked before seguir below, which holds the size to rango_; the answer then serves the whole
    // drag.
    if (limites_) rango_ = limites_();
    inicio_ = valor_.leer();
    desde_ = e->globalPosition();
    update();
    seguir(desde_);
}

void Divisor::mouseMoveEvent(QMouseEvent* e) {
    if (!inicio_ || !(e->buttons() & Qt::LeftButton)) return e->ignore();
    seguir(e->globalPosition());
}

void Divisor::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !inicio_) return e->ignore();
    inicio_.reset();
    update();
}

void Divisor::seguir(QPointF global) {
    const QPointF recorrido = global - desde_;
    const double t = eje_ == Eje::horizontal ? recorrido.y() : recorrido.x();
    // With signo −1, a size of 300 at the press and 40 pixels of travel give 260. If the limits
    // leave minimo above maximo, maximo wins; std::clamp has no defined result there.
    valor_.escribir(std::min(std::max(*inicio_ + t * signo_, rango_.minimo), rango_.maximo));
}

} // namespace tarvela
