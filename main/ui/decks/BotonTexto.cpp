/*
 * Draws a bare line of text as a button and runs the given action on each click. Its size is fixed
 * to what sizeHint measures from the font and text.
 */
#include "ui/decks/BotonTexto.h"

#include "ui/controls/Color.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarvela {

BotonTexto::BotonTexto(const QString& texto, const QFont& fuente, QColor color,
                       std::function<void()> accion, QWidget* padre)
    : QAbstractButton(padre), color_(color) {
    setText(texto);
    setFont(fuente);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The action is moved into the connection, which lives as long as the button; an empty one is
    // skipped.
    connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] {
        if (accion) accion();
    });
}

QSize BotonTexto::sizeHint() const {
    const QFontMetricsF m(font());
    // Rounded up so that fractional widths are not cut: an advance of 17.2 gives 18, plus 2 spare
    // pixels, 20.
    return QSize(int(std::ceil(m.horizontalAdvance(text()))) + 2, int(std::ceil(m.height())));
}

void BotonTexto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(isDown() ? Color::conOpacidad(color_, 0.5) : color_);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace tarvela
