/*
 * Draws the library's symbols as vector paths on a 24 by 24 grid. dibujoDe() turns a symbol into
 * up to four paths, two that add ink and two that cut it away, using small helpers for the shapes
 * that recur. pintarSimbolo() scales them to the requested square inside the image that
 * dibujo::imagen handles under a key, and the icon and button functions are built on top of it.
 * Coordinates grow to the right and downwards, as in the painter.
 */
#include "ui/library/Simbolo.h"

#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/iconoDibujado.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarvela {

namespace {

// On a grid of 24 × 24: lines `grosor` wide, and shapes filled; then lines `grosorHueco` wide
// and shapes cut out of what was drawn.
struct Dibujo {
    QPainterPath linea;
    QPainterPath relleno;
    qreal grosor = 2;
    QPainterPath huecoLinea;
    QPainterPath huecoRelleno;
    qreal grosorHueco = 2;
};

// The tab takes the first 30 % of the width, then slopes down 2 units to the top of the body. For
// (2, 4.5) to (22, 20) the tab ends at x = 8 and the body starts at y = 6.5 from x = 10. Corners
// are rounded by 1.5.
QPainterPath carpetaEn(qreal x0, qreal y0, qreal x1, qreal y1) {
    QPainterPath c;
    const qreal r = 1.5;
    c.moveTo(x0, y0 + r);
    c.quadTo(x0, y0, x0 + r, y0);
    c.lineTo(x0 + 0.3 * (x1 - x0), y0);
    c.lineTo(x0 + 0.3 * (x1 - x0) + 2, y0 + 2);
    c.lineTo(x1 - r, y0 + 2);
    c.quadTo(x1, y0 + 2, x1, y0 + 2 + r);
    c.lineTo(x1, y1 - r);
    c.quadTo(x1, y1, x1 - r, y1);
    c.lineTo(x0 + r, y1);
    c.quadTo(x0, y1, x0, y1 - r);
    c.closeSubpath();
    return c;
}

// A line through the points.
void trazo(QPainterPath& c, std::initializer_list<QPointF> puntos) {
    // The first point is read without a check, so the list must not be empty. moveTo starts a new
    // subpath, which lets several separate strokes gather in one path.
    c.moveTo(*puntos.begin());
    for (auto p = puntos.begin() + 1; p != puntos.end(); ++p)
        c.lineTo(*p);
}

// A plus sign: two strokes `brazo` long each way from the centre.
void cruz(QPainterPath& c, QPointF centro, qreal brazo) {
    trazo(c, {centro - QPointF(0, brazo), centro + QPointF(0, brazo)});
    trazo(c, {centro - QPointF(brazo, 0), centro + QPointF(brazo, 0)});
}

// A note: its head centred at (x, y), its stem up to `alto`, a flag to the right.
void nota(Dibujo& d, qreal x, qreal y, qreal alto) {
    // `alto` is the y where the stem ends, not its length: a head at y = 17 with `alto` 11 has a
    // stem of 6. The stem stands 2.1 from the centre, just inside the head's edge at 2.4, so that
    // the two join.
    d.relleno.addEllipse(QPointF(x, y), 2.4, 1.9);
    trazo(d.linea, {{x + 2.1, y}, {x + 2.1, alto}, {x + 5.5, alto + 1.5}});
}

// Headphones: a band over the head and two cups, scaled by `k` about the centre.
void cascos(QPainterPath& linea, QPainterPath& relleno, qreal k) {
    // Scaling about (12, 12) keeps the picture centred: with k = 0.62, x = 4 becomes 12 - 8 * 0.62
    // = 7.04.
    const auto en = [k](qreal x, qreal y) { return QPointF(12 + (x - 12) * k, 12 + (y - 12) * k); };
    QPainterPath banda;
    banda.moveTo(en(4, 16));
    banda.lineTo(en(4, 12));
    // The control points lie above the band itself: halfway, the curve reaches y = (2 * 12 + 6 *
    // 1.5) / 8 = 4.125 when k is 1.
    banda.cubicTo(en(4, 1.5), en(20, 1.5), en(20, 12));
    banda.lineTo(en(20, 16));
    linea.addPath(banda);
    for (qreal x : {3.0, 16.5})
        relleno.addRoundedRect(QRectF(en(x, 13), en(x + 4.5, 21)), 1.8 * k, 1.8 * k);
}

// The U of an undo arrow, its head at the top left; mirrored for redo.
void vuelta(Dibujo& d, bool derecha) {
    d.linea.moveTo(7, 8);
    d.linea.lineTo(14, 8);
    // The arc starts at the top of its box and the negative sweep runs clockwise down the right
    // side to the bottom, at y = 19.5, where the next line goes on to the left.
    d.linea.arcTo(QRectF(8.5, 8, 11.5, 11.5), 90, -180);
    d.linea.lineTo(9, 19.5);
    trazo(d.relleno, {{3, 8}, {8.5, 3.5}, {8.5, 12.5}});
    d.relleno.closeSubpath();
    if (derecha) {
        // Maps x to 24 - x, so the tip of the head moves from x = 3 to x = 21. Lines and fills are
        // both mirrored, or the head would come off the stem.
        const QTransform espejo(-1, 0, 0, 1, 24, 0);
        d.linea = espejo.map(d.linea);
        d.relleno = espejo.map(d.relleno);
    }
}

// Angles run counterclockwise from the right. The sine is negated because y grows downwards: 90
// degrees gives the point straight above the centre.
QPointF enCirculo(QPointF c, qreal r, qreal grados) {
    const qreal a = grados * M_PI / 180;
    return c + QPointF(r * std::cos(a), -r * std::sin(a));
}

Dibujo dibujoDe(Simbolo s) {
    Dibujo d;
    switch (s) {
    case Simbolo::notaCasa:
        trazo(d.linea, {{2.5, 11.5}, {12, 3}, {21.5, 11.5}});
        trazo(d.linea, {{5.5, 9}, {5.5, 21}, {18.5, 21}, {18.5, 9}});
        nota(d, 10.5, 17, 11);
        break;
    case Simbolo::pelicula:
        d.linea.addRoundedRect(QRectF(3, 3, 18, 18), 2.5, 2.5);
        for (qreal x : {7.5, 16.5})
            trazo(d.linea, {{x, 3}, {x, 21}});
        for (qreal y : {7.5, 12.0, 16.5})
            for (auto [a, b] : {std::pair{3.0, 7.5}, std::pair{16.5, 21.0}})
                trazo(d.linea, {{a, y}, {b, y}});
        d.grosor = 1.7;
        break;
    case Simbolo::listaNumerada: {
        for (qreal y : {5.5, 12.0, 18.5})
            trazo(d.linea, {{10, y}, {21.5, y}});
        // The size is in grid units, since the digits become outlines that are scaled with the
        // rest. Their baselines, 8.5, 15 and 21.5, lie 3 below the line each one numbers.
        QFont f;
        f.setPixelSize(8);
        f.setBold(true);
        for (int i = 0; i < 3; ++i)
            d.relleno.addText(QPointF(2.5, 8.5 + 6.5 * i), f, QString::number(i + 1));
        break;
    }
    case Simbolo::grabar:
        d.linea.addEllipse(QPointF(12, 12), 9.5, 9.5);
        d.relleno.addEllipse(QPointF(12, 12), 5, 5);
        break;
    case Simbolo::carpetaLlena:
        d.relleno = carpetaEn(2, 4.5, 22, 20);
        break;
    case Simbolo::carpeta:
        d.linea = carpetaEn(2.5, 4.5, 21.5, 19.5);
        trazo(d.linea, {{2.5, 9.5}, {21.5, 9.5}});
        d.grosor = 1.7;
        break;
    case Simbolo::listaMusica:
        // The last line stops at 9.5 instead of 14 to leave room for the note's head, whose left
        // edge is at 15.5 - 2.4 = 13.1.
        for (auto [y, fin] : {std::pair{5.0, 14.0}, std::pair{10.5, 14.0}, std::pair{16.0, 9.5}})
            trazo(d.linea, {{2.5, y}, {fin, y}});
        nota(d, 15.5, 18.5, 5.5);
        break;
    case Simbolo::engranaje: {
        // Eight teeth around a ring with a hole.
        const QPointF c(12, 12);
        QPolygonF contorno;
        for (int k = 0; k < 8; ++k) {
            const qreal a = 45.0 * k;
            // Each tooth is four points: out from radius 7.4 to 10 and back in. For k = 1 they are
            // at 30, 37, 53 and 60 degrees; the next tooth begins at 75, and the edge between 60
            // and 75 is the gap.
            contorno << enCirculo(c, 7.4, a - 15) << enCirculo(c, 10, a - 8)
                     << enCirculo(c, 10, a + 8) << enCirculo(c, 7.4, a + 15);
        }
        d.linea.addPolygon(contorno);
        // addPolygon leaves the outline open; closing it draws the edge from the last tooth back
        // to the first.
        d.linea.closeSubpath();
        d.linea.addEllipse(c, 3.2, 3.2);
        d.grosor = 1.8;
        break;
    }
    case Simbolo::reloj:
        d.linea.addEllipse(QPointF(12, 12), 9.5, 9.5);
        trazo(d.linea, {{12, 6}, {12, 12}, {16, 14.5}});
        break;
    case Simbolo::chevronDerecha:
        trazo(d.linea, {{8.5, 4.5}, {16, 12}, {8.5, 19.5}});
        d.grosor = 3.4;
        break;
    case Simbolo::chevronAbajo:
        trazo(d.linea, {{4.5, 8.5}, {12, 16}, {19.5, 8.5}});
        d.grosor = 3.4;
        break;
    case Simbolo::flechaCircular: {
        // An open ring turning clockwise, its head at the top pointing right.
        const QPointF c(12, 13);
        const qreal r = 8;
        // A negative sweep is clockwise: from 40 degrees back through 300 to -260, which is 100
        // once 360 is added below. The opening is the 60 degrees between 40 and 100, and the head
        // sits at 100, just left of the top.
        const qreal desde = 40, barrido = -300;
        d.linea.arcMoveTo(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)), desde);
        d.linea.arcTo(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)), desde, barrido);
        const qreal fin = desde + barrido + 360;
        const QPointF punta = enCirculo(c, r, fin);
        const qreal a = fin * M_PI / 180;
        const QPointF avance(std::sin(a), std::cos(a)); // clockwise tangent on screen
        // `lado` is `avance` turned a quarter, so the head is a triangle following the ring: its
        // tip 3.5 ahead of the arc's end, its base 1.5 behind it and 7 wide.
        const QPointF lado(-avance.y(), avance.x());
        trazo(d.relleno, {punta + 3.5 * avance, punta - 1.5 * avance + 3.5 * lado,
                          punta - 1.5 * avance - 3.5 * lado});
        d.relleno.closeSubpath();
        break;
    }
    case Simbolo::carpetaMas:
        // The folder stops at (16.5, 16) to leave the lower right corner to the plus sign, whose
        // arms start at x = 15.5 and y = 14.5 without touching it.
        d.linea = carpetaEn(2, 4.5, 16.5, 16);
        cruz(d.linea, {19.5, 18.5}, 4);
        d.grosor = 1.8;
        break;
    case Simbolo::mas:
        cruz(d.linea, {12, 12}, 8);
        d.grosor = 2.4;
        break;
    case Simbolo::menosCirculo:
        d.linea.addEllipse(QPointF(12, 12), 9.5, 9.5);
        trazo(d.linea, {{7.5, 12}, {16.5, 12}});
        break;
    case Simbolo::nota:
        d.relleno.addEllipse(QPointF(8.5, 18), 4, 3.1);
        trazo(d.linea, {{12, 18}, {12, 3}, {18.5, 6.5}});
        d.grosor = 2.2;
        break;
    case Simbolo::auriculares:
        cascos(d.linea, d.relleno, 1);
        d.grosor = 2.2;
        break;
    case Simbolo::auricularesSonando:
        d.relleno.addEllipse(QPointF(12, 12), 11.5, 11.5);
        // The headphones go into the cut-out paths, so what lies behind the symbol shows through
        // the disc in their shape. At 0.62 they fit inside its radius of 11.5.
        cascos(d.huecoLinea, d.huecoRelleno, 0.62);
        d.grosorHueco = 1.6;
        break;
    case Simbolo::chevronArriba:
        trazo(d.linea, {{4.5, 15.5}, {12, 8}, {19.5, 15.5}});
        d.grosor = 3.4;
        break;
    case Simbolo::deshacer:
        vuelta(d, false);
        break;
    case Simbolo::rehacer:
        vuelta(d, true);
        break;
    case Simbolo::onda: {
        constexpr qreal altos[] = {4, 10, 16, 8, 13, 6, 3};
        // Bars stand 3 apart, from x = 3 to x = 21, each centred on y = 12: the one 16 high runs
        // from 4 to 20.
        for (int i = 0; i < 7; ++i)
            trazo(d.linea, {{3.0 + 3 * i, 12 - altos[i] / 2}, {3.0 + 3 * i, 12 + altos[i] / 2}});
        d.grosor = 1.8;
        break;
    }
    case Simbolo::papelera:
        trazo(d.linea, {{3.5, 6}, {20.5, 6}});
        trazo(d.linea, {{9, 6}, {9.5, 3}, {14.5, 3}, {15, 6}});
        trazo(d.linea, {{5.5, 6}, {7, 21}, {17, 21}, {18.5, 6}});
        for (qreal x : {10.0, 14.0})
            trazo(d.linea, {{x, 10}, {x, 17}});
        d.grosor = 1.7;
        break;
    }
    return d;
}

} // namespace

void pintarSimbolo(QPainter& p, Simbolo s, const QRectF& caja, const QColor& color) {
    // The shorter side decides: a box 30 by 14 at the origin gives a square of 14 with its corner
    // at (8, 0) before alPixel. An empty box draws nothing.
    const qreal lado = std::min(caja.width(), caja.height());
    if (lado <= 0) return;
    const qreal dpr = dibujo::escala(p);
    const QPointF origen(dibujo::alPixel(caja.center().x() - lado / 2, dpr),
                         dibujo::alPixel(caja.center().y() - lado / 2, dpr));
    // The key has to tell apart whatever alters the picture here. The colour goes in as eight
    // hexadecimal digits with its alpha, so two opacities of one colour do not share an image.
    const QString clave = QStringLiteral("simbolo/%1/%2/%3")
                              .arg(static_cast<int>(s))
                              .arg(lado)
                              .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    dibujo::imagen(p, origen, QSizeF(lado, lado), clave, [&](QPainter& q) {
        const Dibujo d = dibujoDe(s);
        q.scale(lado / 24, lado / 24);
        if (!d.relleno.isEmpty()) q.fillPath(d.relleno, color);
        if (!d.linea.isEmpty())
            q.strokePath(d.linea,
                         QPen(color, d.grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Clear makes the covered pixels transparent whatever the brush, so the black is never
        // seen. It must come after the fill and the strokes, since it can only remove what is
        // already drawn.
        q.setCompositionMode(QPainter::CompositionMode_Clear);
        if (!d.huecoRelleno.isEmpty()) q.fillPath(d.huecoRelleno, Qt::black);
        if (!d.huecoLinea.isEmpty())
            q.strokePath(d.huecoLinea, QPen(Qt::black, d.grosorHueco, Qt::SolidLine, Qt::RoundCap,
                                            Qt::RoundJoin));
    });
}

QIcon iconoSimbolo(Simbolo s, const QColor& color, int lado) {
    return iconoDibujado(lado,
                         [&](QPainter& p, const QRectF& r) { pintarSimbolo(p, s, r, color); });
}

// The button is created without a parent: the caller must put it in a layout or otherwise take
// ownership.
QToolButton* botonSimbolo(Simbolo s, const QString& ayuda) {
    auto* b = new QToolButton;
    b->setIcon(iconoSimbolo(s, Color::blanco, 14));
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace tarvela
