#include "ui/controls/FiguraSimbolo.h"

#include "ui/controls/dibujo.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvela {

namespace {

QPainterPath redondeado(qreal x, qreal y, qreal w, qreal h, qreal r) {
    return dibujo::redondeado(QRectF(x, y, w, h), r);
}

// A strip of film standing upright: a frame with a row of sprocket holes down each side and
// two pictures in the middle.
QPainterPath pelicula() {
    QPainterPath p = redondeado(0.14, 0.04, 0.72, 0.92, 0.1);
    QPainterPath huecos;
    huecos.addPath(redondeado(0.34, 0.12, 0.32, 0.34, 0.03));
    huecos.addPath(redondeado(0.34, 0.54, 0.32, 0.34, 0.03));
    for (int i = 0; i < 5; ++i) {
        const qreal y = 0.12 + i * 0.16;
        huecos.addPath(redondeado(0.2, y, 0.08, 0.1, 0.02));
        huecos.addPath(redondeado(0.72, y, 0.08, 0.1, 0.02));
    }
    return p.subtracted(huecos);
}

// A screen on a small foot.
QPainterPath television() {
    QPainterPath p =
        redondeado(0.04, 0.12, 0.92, 0.66, 0.1).subtracted(redondeado(0.12, 0.2, 0.76, 0.5, 0.05));
    p.addPath(redondeado(0.28, 0.84, 0.44, 0.07, 0.035));
    return p;
}

// A diagonal cross of two round-ended strokes, both inside the square.
QPainterPath aspa() {
    constexpr qreal grosor = 0.22;
    constexpr qreal a = grosor / 2, b = 1 - grosor / 2;
    QPainterPath lineas;
    lineas.moveTo(a, a);
    lineas.lineTo(b, b);
    lineas.moveTo(b, a);
    lineas.lineTo(a, b);
    QPainterPathStroker trazo;
    trazo.setWidth(grosor);
    trazo.setCapStyle(Qt::RoundCap);
    // The two strokes overlap at the centre: a union, so the odd-even fill leaves no hole there.
    return trazo.createStroke(lineas).simplified();
}

struct Entrada {
    const char* nombre;
    QPainterPath (*hacer)();
};

constexpr Entrada tabla[] = {
    {"film", pelicula},
    {"tv", television},
    {"xmark", aspa},
};

} // namespace

FiguraSimbolo::FiguraSimbolo(QString nombre, QColor color, qreal lado, QWidget* padre)
    : QWidget(padre), nombre_(std::move(nombre)), color_(color), lado_(lado) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FiguraSimbolo::ponerColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    update();
}

QPainterPath FiguraSimbolo::forma(const QString& nombre) {
    for (const Entrada& e : tabla)
        if (nombre == QLatin1String(e.nombre)) {
            QPainterPath p = e.hacer();
            p.setFillRule(Qt::OddEvenFill);
            return p;
        }
    return {};
}

void FiguraSimbolo::dibujar(QPainter& p, const QString& nombre, const QRectF& caja,
                            const QColor& color) {
    const QPainterPath f = forma(nombre);
    if (f.isEmpty() || caja.isEmpty()) return;
    const qreal lado = std::min(caja.width(), caja.height());
    QTransform t;
    t.translate(caja.center().x() - lado / 2, caja.center().y() - lado / 2);
    t.scale(lado, lado);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    dibujo::rellenar(p, t.map(f), color);
    p.restore();
}

QSize FiguraSimbolo::sizeHint() const {
    const int l = int(std::ceil(lado_));
    return QSize(l, l);
}

void FiguraSimbolo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    dibujar(p, nombre_, rect(), color_);
}

} // namespace tarvela
