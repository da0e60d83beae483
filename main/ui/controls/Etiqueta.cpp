/*
 * Draws one centred line of text in a single shared font and reports when that text does not fit.
 * The text also sets the size hint, so a new text asks for a fresh layout as well as a redraw,
 * while a new colour only redraws.
 */
#include "ui/controls/Etiqueta.h"

#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarvela {

Etiqueta::Etiqueta(QString t, QWidget* padre)
    : QWidget(padre), TextoCortable(static_cast<QWidget&>(*this)), t_(std::move(t)),
      color_(Color::texto2) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

const QFont& Etiqueta::fuente() {
    static const QFont f = dibujo::fuente(letra, QFont::Bold);
    return f;
}

void Etiqueta::ponerTexto(QString t) {
    if (t == t_) return;
    t_ = std::move(t);
    updateGeometry();
    update();
}

void Etiqueta::ponerColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    update();
}

QSize Etiqueta::sizeHint() const {
    const QFontMetricsF fm(fuente());
    return QSize(int(std::ceil(fm.horizontalAdvance(t_))), int(std::ceil(fm.height())));
}

void Etiqueta::pintar(QPainter& p) const {
    p.setFont(fuente());
    p.setPen(color_);
    const QFontMetricsF fm(fuente());
    p.drawText(QRectF(rect()), Qt::AlignCenter, fm.elidedText(t_, Qt::ElideRight, width()));
}

bool Etiqueta::textoCortado() const {
    // The text counts as cut only when it is over half a pixel wider than the widget: in 40
    // pixels, 40.4 does not count and 40.6 does.
    return QFontMetricsF(fuente()).horizontalAdvance(t_) > width() + 0.5;
}

bool Etiqueta::event(QEvent* e) {
    return ayudaPedida(e) || QWidget::event(e);
}

void Etiqueta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
