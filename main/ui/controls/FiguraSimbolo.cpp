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

// A path stroked with round ends, as a filled outline.
QPainterPath trazado(const QPainterPath& linea, qreal grosor) {
    QPainterPathStroker trazo;
    trazo.setWidth(grosor);
    trazo.setCapStyle(Qt::RoundCap);
    trazo.setJoinStyle(Qt::RoundJoin);
    return trazo.createStroke(linea);
}

// A microphone's holder: a U under the head, a stem and a foot.
QPainterPath soporteMic() {
    QPainterPath u;
    u.moveTo(0.22, 0.42);
    u.arcTo(QRectF(0.22, 0.14, 0.56, 0.56), 180, 180);
    u.moveTo(0.5, 0.7);
    u.lineTo(0.5, 0.88);
    u.moveTo(0.32, 0.92);
    u.lineTo(0.68, 0.92);
    return trazado(u, 0.08);
}

const QRectF cabezaMic(0.36, 0.04, 0.28, 0.56);

// A microphone with a solid head.
QPainterPath microfonoLleno() {
    return soporteMic().united(dibujo::capsula(cabezaMic)).simplified();
}

// A microphone whose head is only outlined.
QPainterPath microfono() {
    const QPainterPath cabeza = dibujo::capsula(cabezaMic).subtracted(
        dibujo::capsula(cabezaMic.adjusted(0.07, 0.07, -0.07, -0.07)));
    return soporteMic().united(cabeza).simplified();
}

// A solid disc with a cross cut out of its middle.
QPainterPath aspaEnCirculo() {
    QPainterPath disco;
    disco.addEllipse(QRectF(0, 0, 1, 1));
    return disco.subtracted(QTransform::fromTranslate(0.3, 0.3).scale(0.4, 0.4).map(aspa()));
}

// A gear of eight teeth around a hole.
QPainterPath engranaje() {
    QPainterPath rueda;
    rueda.addEllipse(QPointF(0.5, 0.5), 0.36, 0.36);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(0.5, 0.5);
        t.rotate(45.0 * i);
        QPainterPath diente;
        diente.addRoundedRect(QRectF(-0.085, -0.5, 0.17, 0.22), 0.03, 0.03);
        rueda = rueda.united(t.map(diente));
    }
    QPainterPath hueco;
    hueco.addEllipse(QPointF(0.5, 0.5), 0.15, 0.15);
    return rueda.subtracted(hueco).simplified();
}

struct Entrada {
    const char* nombre;
    QPainterPath (*hacer)();
};

constexpr Entrada tabla[] = {
    {"film", pelicula},       {"tv", television},
    {"xmark", aspa},          {"xmark.circle.fill", aspaEnCirculo},
    {"mic", microfono},       {"mic.fill", microfonoLleno},
    {"gearshape", engranaje},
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
