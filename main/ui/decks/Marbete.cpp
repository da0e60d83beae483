/*
 * Measures and paints one line of text in a given style. The size hints, the cut-off test and the
 * painting work from the same font and side margin, so they agree on the room the text has. A new
 * text changes the size wanted and so asks for a new layout, while new colours only repaint.
 */
#include "ui/decks/Marbete.h"

#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarvela {

Marbete::Marbete(QString texto, Estilo estilo, QWidget* padre)
    : QWidget(padre), TextoCortable(static_cast<QWidget&>(*this)), texto_(std::move(texto)),
      estilo_(std::move(estilo)) {
    setSizePolicy(estilo_.cortar ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Marbete::ponerTexto(const QString& t) {
    if (t == texto_) return;
    texto_ = t;
    updateGeometry();
    update();
}

void Marbete::ponerColores(const QColor& tinta, const QColor& relleno) {
    if (tinta == estilo_.tinta && relleno == estilo_.relleno) return;
    estilo_.tinta = tinta;
    estilo_.relleno = relleno;
    update();
}

QSize Marbete::sizeHint() const {
    const QFontMetricsF m(estilo_.fuente);
    // Rounded up so the text fits whole: 40.2 wide with a margin of 4 asks for 49, not 48.
    return QSize(int(std::ceil(m.horizontalAdvance(texto_) + 2 * estilo_.margen)),
                 int(std::ceil(m.height())));
}

QSize Marbete::minimumSizeHint() const {
    return estilo_.cortar ? QSize(0, sizeHint().height()) : sizeHint();
}

bool Marbete::textoCortado() const {
    const qreal caja = width() - 2 * estilo_.margen;
    // Half a unit of slack absorbs rounding: in a box of 40, a text of 40.4 counts as whole and
    // one of 40.6 as cut.
    return QFontMetricsF(estilo_.fuente).horizontalAdvance(texto_) > caja + 0.5;
}

bool Marbete::event(QEvent* e) {
    return ayudaPedida(e) || QWidget::event(e);
}

void Marbete::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (estilo_.relleno.alpha() > 0)
        dibujo::rellenar(p, dibujo::redondeado(rect(), estilo_.radio), estilo_.relleno);
    p.setFont(estilo_.fuente);
    p.setPen(estilo_.tinta);
    const QRectF caja = QRectF(rect()).adjusted(estilo_.margen, 0, -estilo_.margen, 0);
    if (estilo_.cortar) {
        const QString t =
            QFontMetricsF(estilo_.fuente).elidedText(texto_, Qt::ElideRight, caja.width());
        p.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
    } else {
        p.drawText(caja, Qt::AlignCenter | Qt::TextSingleLine, texto_);
    }
}

} // namespace tarvela
