/*
 * Draws a symbol and its text on a rounded fill and takes its size from them, while
 * QAbstractButton follows the press and emits clicked. sizeHint and pintar build on the same
 * widths: the symbol's square, separacion and the text's advance.
 */
#include "ui/controls/BotonEtiqueta.h"

#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarvela {

BotonEtiqueta::BotonEtiqueta(QString texto, AspectoBoton aspecto, std::function<void()> accion,
                             QWidget* padre)
    : QAbstractButton(padre), aspecto_(std::move(aspecto)) {
    setText(texto);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] {
        if (accion) accion();
    });
}

void BotonEtiqueta::ponerAspecto(QString texto, AspectoBoton aspecto) {
    // Worked out before the old look and text are overwritten. Colours, radius and symbol are left
    // out because they don't enter sizeHint, so changing them only repaints.
    const bool medida = texto != text() || aspecto.letra != aspecto_.letra ||
                        aspecto.peso != aspecto_.peso || aspecto.margenX != aspecto_.margenX ||
                        aspecto.margenY != aspecto_.margenY ||
                        aspecto.anchoEtiqueta != aspecto_.anchoEtiqueta;
    aspecto_ = std::move(aspecto);
    if (texto != text()) setText(texto);
    if (medida) updateGeometry();
    update();
}

qreal BotonEtiqueta::ladoSimbolo(qreal letra) {
    // A letter of 13 gives 14.95, rounded to a square of 15.
    return std::round(letra * 1.15);
}

QFont BotonEtiqueta::fuente() const {
    return dibujo::fuente(aspecto_.letra, aspecto_.peso);
}

QSize BotonEtiqueta::sizeHint() const {
    const QFontMetricsF fm(fuente());
    const qreal lado = ladoSimbolo(aspecto_.letra);
    const qreal etiqueta =
        aspecto_.anchoEtiqueta.value_or(lado + separacion + fm.horizontalAdvance(text()));
    return QSize(int(std::ceil(2 * aspecto_.margenX + etiqueta)),
                 int(std::ceil(2 * aspecto_.margenY + std::max(fm.height(), lado))));
}

void BotonEtiqueta::pintar(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    dibujo::tarjeta(p, rect(), aspecto_.radio, aspecto_.relleno);
    // Laid over the fill but under the symbol and text, so only the face darkens.
    if (isDown()) dibujo::tarjeta(p, rect(), aspecto_.radio, Color::conOpacidad(Color::negro, 0.2));
    const QFont f = fuente();
    const QFontMetricsF fm(f);
    const qreal lado = ladoSimbolo(aspecto_.letra);
    const qreal natural = lado + separacion + fm.horizontalAdvance(text());
    // Centred while there is room: 170 wide with 90 of content starts at 40. With 160 of content
    // it would start at 5, so the margin of 10 holds instead.
    const qreal x = std::max(aspecto_.margenX, (width() - natural) / 2);
    const qreal medio = height() / 2.0;
    FiguraSimbolo::dibujar(p, aspecto_.simbolo, QRectF(x, medio - lado / 2, lado, lado),
                           aspecto_.tinta);
    p.setFont(f);
    p.setPen(aspecto_.tinta);
    const qreal xt = x + lado + separacion;
    // The text gets what is left before the right margin, plus one pixel: 100 wide with xt 30 and
    // margin 10 leaves 61. A longer text ends in an ellipsis.
    p.drawText(QRectF(xt, 0, std::max<qreal>(width() - xt - aspecto_.margenX, 0) + 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(text(), Qt::ElideRight, width() - xt - aspecto_.margenX + 1));
}

void BotonEtiqueta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
