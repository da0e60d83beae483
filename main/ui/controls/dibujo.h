#pragma once

// Main thread: the shapes, fonts, pixel snapping and fills every control paints with.

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <functional>

namespace tarvela::dibujo {

// The system font at a size in logical pixels, rounded to a whole pixel (10.5 → 11).
QFont fuente(qreal px, QFont::Weight peso = QFont::Normal);
// The system's fixed-pitch font at a size in logical pixels.
QFont fuenteFija(qreal px);

// A rectangle with rounded corners of radius `radio` (at most half its shorter side).
QPainterPath redondeado(const QRectF& r, qreal radio);
// A rectangle whose shorter sides are half circles.
QPainterPath capsula(const QRectF& r);

// Device pixels per logical pixel where the painter draws now.
qreal escala(const QPainter& p);
// v moved to the nearest edge between device pixels, so that edges drawn there are crisp.
inline qreal alPixel(qreal v, qreal dpr) {
    return qRound(v * dpr) / dpr;
}

// Fills that never hand their work to other threads.
//
// Qt's raster engine blends a translucent fill of 96 spans or more (about 96 device rows of
// a rectangle, far fewer rows for curved edges) on threads of the global pool and waits for
// them: about 2 µs becomes 150 µs or more on a busy machine, and the painting waits behind
// any long job queued on that pool. Opaque fills are exempt. These functions paint the same
// pixels as plain QPainter calls, as rectangles in bands of few rows, small shapes, and
// images of the curved parts kept in QPixmapCache.
//
// `camino` filled with `b`; with `zona` given, only where it lies inside it.
void rellenar(QPainter& p, const QPainterPath& camino, const QBrush& b, const QRectF& zona = {});
// `camino` stroked with `pluma`.
void trazar(QPainter& p, const QPainterPath& camino, const QPen& pluma);
// A rectangle.
void rellenarRect(QPainter& p, const QRectF& r, const QColor& c);
// A card: a rectangle with corners of radius `radio` (a capsule when that is half its shorter
// side) filled with `relleno`, with a line one logical pixel wide of colour `borde` just
// inside its edge (none when transparent). Its edges are moved onto device pixels.
void tarjeta(QPainter& p, const QRectF& r, qreal radio, const QColor& relleno,
             const QColor& borde = Qt::transparent);
// An image of `tam` logical pixels drawn at `origen` (which should lie on a device pixel),
// painted by `pintar` on transparency the first time it is needed at this pixel ratio and
// kept under `clave` (which must name everything the painting depends on) in QPixmapCache.
void imagen(QPainter& p, QPointF origen, QSizeF tam, const QString& clave,
            const std::function<void(QPainter&)>& pintar);
// The small down chevron of a drop-down's label, centred at `centro`.
void flechaAbajo(QPainter& p, QPointF centro);
// `img` scaled into `destino` (bilinear, sampled clamped to its edges), painted only where it
// meets `zona`. A clip already set on the painter is kept; `curvo` when that clip has curved
// edges, which cut each row into more spans.
void imagenEscalada(QPainter& p, const QRectF& destino, const QImage& img, const QRectF& zona,
                    bool curvo = false);

// `img` drawn into the square of side `lado` centred at `centro`, turned about that centre by
// `grados` clockwise on screen (bilinear). Its edges are not antialiased: meant for an image
// whose border is transparent already (a disc).
void imagenGirada(QPainter& p, const QImage& img, QPointF centro, qreal lado, qreal grados);

} // namespace tarvela::dibujo
