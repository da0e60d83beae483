/*
 * Paints a text from an image kept between calls, so the glyphs are drawn again only when the
 * text, font, colour or scale changes.
 */
#include "ui/decks/RotuloOnda.h"

#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarvela {

void RotuloOnda::dibujar(QPainter& p, QPointF origen, const QString& texto, const QFont& fuente,
                         const QColor& color) {
    const qreal k = dibujo::escala(p);
    if (imagen_.isNull() || texto != texto_ || fuente != fuente_ || color.rgba() != color_ ||
        k != escala_) {
        texto_ = texto;
        fuente_ = fuente;
        color_ = color.rgba();
        escala_ = k;
        const QFontMetricsF fm(fuente);
        // In device pixels, rounded up with some to spare: a width of 30.2 at scale 2 gives 61 + 2
        // = 63.
        const QSize px(int(std::ceil(fm.horizontalAdvance(texto) * k)) + 2,
                       int(std::ceil(fm.height() * k)) + 1);
        imagen_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
        imagen_.setDevicePixelRatio(k);
        imagen_.fill(Qt::transparent);
        QPainter q(&imagen_);
        q.setFont(fuente);
        q.setPen(color);
        q.drawText(QPointF(0, fm.ascent()), texto);
    }
    if (texto.isEmpty()) return;
    // Snapped to device pixels, since an image placed between them would be resampled and look
    // blurred.
    p.drawImage(QPointF(dibujo::alPixel(origen.x(), k), dibujo::alPixel(origen.y(), k)), imagen_);
}

} // namespace tarvela
