#pragma once

// Main thread.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

namespace tarvela {

// A text the waveforms draw at every frame (a flag's letter, the deck badge), laid out and
// rasterised once into an image at the device scale and then only copied: setting a font
// or a pen on the painter allocates, and a frame must not.
class RotuloOnda {
public:
    // Draws `texto` with its line's top-left corner at `origen` (moved to the nearest device
    // pixel). The image is made again when the text, font, colour or scale change.
    void dibujar(QPainter& p, QPointF origen, const QString& texto, const QFont& fuente,
                 const QColor& color);

private:
    QString texto_;
    QFont fuente_;
    QRgb color_ = 0;
    qreal escala_ = 0;
    QImage imagen_;
};

} // namespace tarvela
