#pragma once

// Main thread.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QStringView>

namespace tarvela {

// The named symbols the panels draw beside their texts, as a font would: a symbol of font
// size `letra` (logical pixels) fills a square of tamanoSimbolo(letra). Known names:
// "xmark" (a diagonal cross). An unknown name draws nothing.
qreal tamanoSimbolo(qreal letra);
void dibujarSimbolo(QPainter& p, QStringView nombre, QPointF origen, qreal letra,
                    const QColor& color, bool negrita = false);

} // namespace tarvela
