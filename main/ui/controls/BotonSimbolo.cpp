/*
 * Draws one symbol in the middle of a small square button. QAbstractButton handles the press, and
 * isDown picks the full or the halved colour.
 */
#include "ui/controls/BotonSimbolo.h"

#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"

#include <QPainter>

#include <cmath>

namespace tarvela {

BotonSimbolo::BotonSimbolo(QString simbolo, QColor color, qreal lado, QWidget* padre)
    : QAbstractButton(padre), simbolo_(std::move(simbolo)), color_(color), lado_(lado) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BotonSimbolo::sizeHint() const {
    // A side of 12.5 is rounded up to 13, and 4 more make 17.
    const int l = int(std::ceil(lado_)) + 4;
    return QSize(l, l);
}

void BotonSimbolo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Converted to QRectF first because QRect's centre is whole pixels: 16 wide gives 8 here, not
    // 7.
    const QRectF caja(QRectF(rect()).center() - QPointF(lado_ / 2, lado_ / 2),
                      QSizeF(lado_, lado_));
    FiguraSimbolo::dibujar(p, simbolo_, caja, isDown() ? Color::conOpacidad(color_, 0.5) : color_);
}

} // namespace tarvela
