#include "ui/decks/simbolos.h"

#include <QPen>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// Of the font size: the square the symbol fills, and its line in regular and bold weight.
constexpr qreal lado = 0.72;
constexpr qreal linea = 0.11, lineaNegrita = 0.16;

} // namespace

qreal tamanoSimbolo(qreal letra) {
    return lado * letra;
}

void dibujarSimbolo(QPainter& p, QStringView nombre, QPointF origen, qreal letra,
                    const QColor& color, bool negrita) {
    if (nombre != u"xmark"_s) return;
    const qreal g = (negrita ? lineaNegrita : linea) * letra;
    // The line's round ends stay inside the square.
    const QRectF r = QRectF(origen, QSizeF(tamanoSimbolo(letra), tamanoSimbolo(letra)))
                         .adjusted(g / 2, g / 2, -g / 2, -g / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, g, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.restore();
}

} // namespace tarvela
