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

// The shapes below that are cut or joined are made at a hundred times the unit square and
// brought back to it: the path operations flatten curves at a tolerance of the order of one
// unit, so that in the unit square a circle came out an octagon.
constexpr qreal escalaCorte = 100;

QPainterPath aLaUnidad(const QPainterPath& p) {
    return QTransform::fromScale(1 / escalaCorte, 1 / escalaCorte).map(p);
}

// A path stroked with round ends, as a filled outline.
QPainterPath trazado(const QPainterPath& linea, qreal grosor) {
    QPainterPathStroker trazo;
    trazo.setWidth(grosor);
    trazo.setCapStyle(Qt::RoundCap);
    trazo.setJoinStyle(Qt::RoundJoin);
    return trazo.createStroke(linea);
}

// A microphone's holder: a U under the head, a stem and a foot (at escalaCorte).
QPainterPath soporteMic() {
    QPainterPath u;
    u.moveTo(22, 42);
    u.arcTo(QRectF(22, 14, 56, 56), 180, 180);
    u.moveTo(50, 70);
    u.lineTo(50, 88);
    u.moveTo(32, 92);
    u.lineTo(68, 92);
    return trazado(u, 8);
}

const QRectF cabezaMic(36, 4, 28, 56);

// A microphone with a solid head.
QPainterPath microfonoLleno() {
    return aLaUnidad(soporteMic().united(dibujo::capsula(cabezaMic)).simplified());
}

// A microphone whose head is only outlined.
QPainterPath microfono() {
    const QPainterPath cabeza =
        dibujo::capsula(cabezaMic).subtracted(dibujo::capsula(cabezaMic.adjusted(5, 5, -5, -5)));
    return aLaUnidad(soporteMic().united(cabeza).simplified());
}

// A solid disc with a cross cut out of its middle.
QPainterPath aspaEnCirculo() {
    QPainterPath disco;
    disco.addEllipse(QRectF(0, 0, escalaCorte, escalaCorte));
    QPainterPath cruz;
    cruz.moveTo(32, 32);
    cruz.lineTo(68, 68);
    cruz.moveTo(68, 32);
    cruz.lineTo(32, 68);
    return aLaUnidad(disco.subtracted(trazado(cruz, 15).simplified()));
}

// A gear of eight teeth around a hole.
QPainterPath engranaje() {
    QPainterPath rueda;
    rueda.addEllipse(QPointF(50, 50), 36, 36);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(50, 50);
        t.rotate(45.0 * i);
        QPainterPath diente;
        diente.addRoundedRect(QRectF(-8.5, -50, 17, 22), 3, 3);
        rueda = rueda.united(t.map(diente));
    }
    QPainterPath hueco;
    hueco.addEllipse(QPointF(50, 50), 15, 15);
    return aLaUnidad(rueda.subtracted(hueco).simplified());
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
