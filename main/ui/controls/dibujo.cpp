#include "ui/controls/dibujo.h"

#include "ui/controls/Color.h"

#include <QFontDatabase>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace tarvela::dibujo {

namespace {

// The font database loads whole pixel sizes only (10.5 is drawn at 11 whatever is asked),
// so the size is rounded here, where it can be seen.
QFont conTamano(QFont f, qreal px, QFont::Weight peso) {
    f.setPixelSize(std::max(1, qRound(px)));
    f.setWeight(peso);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Device rows per band: a row of a rectangle on whole pixels is one span, of any other
// rectangle at most three (two partly covered edge pixels and the run between them); a
// curved edge adds a few more per row.
constexpr int filasAlineado = 90;
constexpr int filasRect = 30;
constexpr int filasCurva = 8;

bool entero(qreal v) {
    return std::abs(v - std::round(v)) < 1e-6;
}

// True when the raster engine blends this on the calling thread whatever its size. A colour
// has its own overload: making a brush of it would allocate.
bool directo(const QPainter& p, const QColor& c) {
    return c.alpha() == 255 && p.opacity() >= 1.0 &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver;
}
bool directo(const QPainter& p, const QBrush& b) {
    return b.style() == Qt::SolidPattern && directo(p, b.color());
}

// Runs pintar once per band of at most `filas` device rows covering `zona` (logical),
// clipped to the band, so that nothing outside `zona` is painted either.
template <class F> void porBandas(QPainter& p, const QRectF& zona, int filas, F pintar) {
    const QTransform t = p.deviceTransform();
    const QRectF disp = t.mapRect(zona);
    const qreal arriba = std::floor(disp.top()), abajo = std::ceil(disp.bottom());
    const qreal izq = std::floor(disp.left()) - 1, der = std::ceil(disp.right()) + 1;
    const QTransform inversa = t.inverted();
    for (qreal y = arriba; y < abajo; y += filas) {
        p.save();
        p.setClipRect(
            inversa.mapRect(QRectF(QPointF(izq, y), QPointF(der, std::min(y + filas, abajo)))),
            Qt::IntersectClip);
        pintar();
        p.restore();
    }
}

// Whether a shape of this logical box needs no bands at all.
bool cabe(const QPainter& p, const QRectF& caja, int filas) {
    return p.deviceTransform().mapRect(caja).height() <= filas - 1;
}

} // namespace

QFont fuente(qreal px, QFont::Weight peso) {
    return conTamano(QFontDatabase::systemFont(QFontDatabase::GeneralFont), px, peso);
}

QFont fuenteFija(qreal px) {
    return conTamano(QFontDatabase::systemFont(QFontDatabase::FixedFont), px, QFont::Normal);
}

QPainterPath redondeado(const QRectF& r, qreal radio) {
    QPainterPath p;
    const qreal rad = std::clamp(radio, 0.0, std::min(r.width(), r.height()) / 2);
    p.addRoundedRect(r, rad, rad);
    return p;
}

QPainterPath capsula(const QRectF& r) {
    return redondeado(r, std::min(r.width(), r.height()) / 2);
}

qreal escala(const QPainter& p) {
    // From the transform rather than the device: a widget rendered into an image of another
    // ratio paints on the widget, redirected.
    const QTransform t = p.deviceTransform();
    const qreal s = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    return s > 0 ? s : 1.0;
}

void rellenar(QPainter& p, const QPainterPath& camino, const QBrush& b, const QRectF& zona) {
    const QRectF caja =
        zona.isValid() ? camino.controlPointRect() & zona : camino.controlPointRect();
    if (caja.isEmpty()) return;
    if (!zona.isValid() && (directo(p, b) || cabe(p, caja, filasCurva))) {
        p.fillPath(camino, b);
        return;
    }
    porBandas(p, caja, filasCurva, [&] { p.fillPath(camino, b); });
}

void trazar(QPainter& p, const QPainterPath& camino, const QPen& pluma) {
    const qreal m = pluma.widthF();
    if (directo(p, pluma.brush()) ||
        cabe(p, camino.controlPointRect().adjusted(-m, -m, m, m), filasCurva)) {
        p.strokePath(camino, pluma);
        return;
    }
    QPainterPathStroker s(pluma);
    rellenar(p, s.createStroke(camino), pluma.brush());
}

void rellenarRect(QPainter& p, const QRectF& r, const QColor& c) {
    if (r.isEmpty()) return;
    const QTransform t = p.deviceTransform();
    const QRectF d = t.mapRect(r);
    const bool alineado =
        entero(d.left()) && entero(d.right()) && entero(d.top()) && entero(d.bottom());
    const int filas = alineado ? filasAlineado : filasRect;
    if (directo(p, c) || cabe(p, r, filas)) {
        p.fillRect(r, c);
        return;
    }
    if (alineado && t.type() <= QTransform::TxScale) {
        // Whole device rows tile without overlap: plain rectangles, no clip to set (which
        // would cost an allocation on every call).
        const QTransform inversa = t.inverted();
        const qreal abajo = std::round(d.bottom());
        for (qreal y = std::round(d.top()); y < abajo; y += filas)
            p.fillRect(inversa.mapRect(QRectF(QPointF(d.left(), y),
                                              QPointF(d.right(), std::min(y + filas, abajo)))),
                       c);
        return;
    }
    porBandas(p, r, filas, [&] { p.fillRect(r, c); });
}

void imagen(QPainter& p, QPointF origen, QSizeF tam, const QString& clave,
            const std::function<void(QPainter&)>& pintar) {
    const qreal dpr = escala(p);
    const QSize px(int(std::ceil(tam.width() * dpr)), int(std::ceil(tam.height() * dpr)));
    if (px.isEmpty()) return;
    const QString k =
        QStringLiteral("tarvela/%1/%2x%3@%4").arg(clave).arg(px.width()).arg(px.height()).arg(dpr);
    QPixmap pm;
    if (!QPixmapCache::find(k, &pm)) {
        pm = QPixmap(px);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter q(&pm);
        q.setRenderHint(QPainter::Antialiasing);
        pintar(q);
        q.end();
        QPixmapCache::insert(k, pm);
    }
    p.drawPixmap(origen, pm);
}

void flechaAbajo(QPainter& p, QPointF c) {
    QPainterPath flecha;
    flecha.moveTo(c + QPointF(-3, -1.5));
    flecha.lineTo(c + QPointF(0, 1.5));
    flecha.lineTo(c + QPointF(3, -1.5));
    trazar(p, flecha,
           QPen(Color::conOpacidad(Color::blanco, 0.6), 1.3, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
}

void imagenEscalada(QPainter& p, const QRectF& destino, const QImage& img, const QRectF& zona,
                    bool curvo) {
    const QRectF caja = destino & zona;
    if (caja.isEmpty() || img.isNull()) return;
    p.save();
    // Without antialiasing a scaled image covers whole device rows, one span each. A curved
    // clip needs it: only an antialiased fill takes the partial coverage of the clip's edge.
    p.setRenderHint(QPainter::Antialiasing, curvo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    porBandas(p, caja, curvo ? filasCurva : filasAlineado, [&] { p.drawImage(destino, img); });
    p.restore();
}

void imagenGirada(QPainter& p, const QImage& img, QPointF centro, qreal lado, qreal grados) {
    if (img.isNull() || lado <= 0) return;
    // Whatever the angle, the turned square stays within its circumscribed circle.
    const qreal m = lado / std::sqrt(2.0) + 1;
    const QRectF caja(centro - QPointF(m, m), centro + QPointF(m, m));
    p.save();
    // Without antialiasing a turned image covers each device row in one span, so a band of
    // rows stays below the raster engine's threshold for handing work to other threads.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    porBandas(p, caja, filasAlineado, [&] {
        p.translate(centro);
        p.rotate(grados);
        p.drawImage(QRectF(-lado / 2, -lado / 2, lado, lado), img);
    });
    p.restore();
}

void tarjeta(QPainter& p, const QRectF& r, qreal radio, const QColor& relleno,
             const QColor& borde) {
    const qreal dpr = escala(p);
    const QRectF a(QPointF(alPixel(r.left(), dpr), alPixel(r.top(), dpr)),
                   QPointF(alPixel(r.right(), dpr), alPixel(r.bottom(), dpr)));
    if (a.isEmpty()) return;
    const qreal rad = std::clamp(radio, 0.0, std::min(a.width(), a.height()) / 2);
    const bool conBorde = borde.alpha() > 0;
    // The top and bottom strips that hold the corners, whole device rows.
    const int filas = int(std::round(a.height() * dpr));
    int franjaPx = int(std::ceil(rad * dpr));
    if (conBorde) franjaPx = std::max(franjaPx, int(std::ceil(dpr)));
    const bool entera = 2 * franjaPx >= filas;
    const qreal franja = (entera ? filas : franjaPx) / dpr;
    const QString clave = QStringLiteral("tarjeta/%1/%2/%3/%4/%5")
                              .arg(a.width())
                              .arg(entera ? a.height() : -1)
                              .arg(rad)
                              .arg(relleno.rgba(), 8, 16, QLatin1Char('0'))
                              .arg(conBorde ? borde.rgba() : 0u, 8, 16, QLatin1Char('0'));
    // The card as it would be drawn `alto` high, seen from `desde` down.
    const auto dibujar = [=](qreal alto, qreal desde) {
        return [=](QPainter& q) {
            const QRectF c(0, -desde, a.width(), alto);
            q.fillPath(redondeado(c, rad), relleno);
            if (conBorde) {
                const QRectF l = c.adjusted(0.5, 0.5, -0.5, -0.5);
                q.strokePath(redondeado(l, std::max(rad - 0.5, 0.0)), QPen(borde, 1));
            }
        };
    };
    if (entera) {
        imagen(p, a.topLeft(), a.size(), clave, dibujar(a.height(), 0));
        return;
    }
    imagen(p, a.topLeft(), QSizeF(a.width(), franja), clave + "/arriba", dibujar(2 * franja, 0));
    imagen(p, QPointF(a.left(), a.bottom() - franja), QSizeF(a.width(), franja), clave + "/abajo",
           dibujar(2 * franja, franja));
    const QRectF medio(QPointF(a.left(), a.top() + franja),
                       QPointF(a.right(), a.bottom() - franja));
    rellenarRect(p, medio, relleno);
    if (conBorde) {
        rellenarRect(p, QRectF(medio.left(), medio.top(), 1, medio.height()), borde);
        rellenarRect(p, QRectF(medio.right() - 1, medio.top(), 1, medio.height()), borde);
    }
}

} // namespace tarvela::dibujo
