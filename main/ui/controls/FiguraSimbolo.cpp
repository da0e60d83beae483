#include "ui/controls/FiguraSimbolo.h"

#include "ui/controls/dibujo.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

// Round-ended strokes of `grosor` along the lines, joined into one shape (their overlaps
// filled, not holes).
QPainterPath trazoRedondo(const QPainterPath& lineas, qreal grosor) {
    QPainterPathStroker trazo;
    trazo.setWidth(grosor);
    trazo.setCapStyle(Qt::RoundCap);
    trazo.setJoinStyle(Qt::RoundJoin);
    return trazo.createStroke(lineas).simplified();
}

// Two diagonal strokes from (a, a) to (b, b) and from (b, a) to (a, b).
QPainterPath lineasAspa(qreal a, qreal b) {
    QPainterPath lineas;
    lineas.moveTo(a, a);
    lineas.lineTo(b, b);
    lineas.moveTo(b, a);
    lineas.lineTo(a, b);
    return lineas;
}

// A diagonal cross, its round ends inside the square.
QPainterPath aspa() {
    constexpr qreal grosor = 0.22;
    return trazoRedondo(lineasAspa(grosor / 2, 1 - grosor / 2), grosor);
}

// Two chevrons side by side pointing left (or right): a transition towards that side.
QPainterPath chevronDoble(bool izquierda) {
    QPainterPath lineas;
    for (const qreal x : {0.0, 0.38}) {
        lineas.moveTo(0.48 + x, 0.16);
        lineas.lineTo(0.14 + x, 0.5);
        lineas.lineTo(0.48 + x, 0.84);
    }
    QPainterPath p = trazoRedondo(lineas, 0.14);
    if (!izquierda) p = QTransform(-1, 0, 0, 1, 1, 0).map(p);
    return p;
}

QPainterPath chevronIzquierda() {
    return chevronDoble(true);
}

QPainterPath chevronDerecha() {
    return chevronDoble(false);
}

// A filled disc with a cross cut out of it (a close button).
QPainterPath aspaEnCirculo() {
    QPainterPath disco;
    disco.addEllipse(QRectF(0, 0, 1, 1));
    return disco.subtracted(trazoRedondo(lineasAspa(0.32, 0.68), 0.16));
}

// The lemniscate, `ancho` wide across the centre of the square.
QPainterPath lazo(qreal ancho, qreal grosor) {
    QPainterPath curva;
    constexpr int pasos = 96;
    for (int i = 0; i <= pasos; ++i) {
        const qreal t = 2 * M_PI * i / pasos;
        const qreal d = 1 + std::sin(t) * std::sin(t);
        const QPointF q(0.5 + ancho / 2 * std::cos(t) / d,
                        0.5 + ancho / 2 * std::sin(t) * std::cos(t) / d * 1.25);
        if (i == 0)
            curva.moveTo(q);
        else
            curva.lineTo(q);
    }
    return trazoRedondo(curva, grosor);
}

QPainterPath infinito() {
    return lazo(0.92, 0.11);
}

// A filled disc with the lemniscate cut out of it.
QPainterPath infinitoEnCirculo() {
    QPainterPath disco;
    disco.addEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    // Filled odd-even: the loop inside the disc is a hole (a path subtraction would flatten the
    // circle into a polygon).
    disco.addPath(lazo(0.62, 0.12));
    return disco;
}

QPainterPath flechaDerecha() {
    QPainterPath lineas;
    lineas.moveTo(0.1, 0.5);
    lineas.lineTo(0.86, 0.5);
    lineas.moveTo(0.54, 0.18);
    lineas.lineTo(0.86, 0.5);
    lineas.lineTo(0.54, 0.82);
    return trazoRedondo(lineas, 0.12);
}

QPainterPath triangulo(qreal x0, qreal x1, qreal alto) {
    QPainterPath p;
    p.moveTo(x0, 0.5 - alto / 2);
    p.lineTo(x1, 0.5);
    p.lineTo(x0, 0.5 + alto / 2);
    p.closeSubpath();
    return p;
}

QPainterPath reproducir() {
    return triangulo(0.18, 0.9, 0.84);
}

QPainterPath detener() {
    return redondeado(0.14, 0.14, 0.72, 0.72, 0.1);
}

QPainterPath avanzar() {
    QPainterPath p = triangulo(0.04, 0.5, 0.6);
    p.addPath(triangulo(0.5, 0.96, 0.6));
    return p;
}

// A plus of two round-ended bars.
QPainterPath mas() {
    constexpr qreal grosor = 0.16;
    QPainterPath p = redondeado(0.1, 0.5 - grosor / 2, 0.8, grosor, grosor / 2);
    return p.united(redondeado(0.5 - grosor / 2, 0.1, grosor, 0.8, grosor / 2));
}

// A ring with a bar across it: remove.
QPainterPath menosCirculo() {
    QPainterPath exterior, interior;
    exterior.addEllipse(QRectF(0.04, 0.04, 0.92, 0.92));
    interior.addEllipse(QRectF(0.13, 0.13, 0.74, 0.74));
    return exterior.subtracted(interior).united(redondeado(0.26, 0.44, 0.48, 0.12, 0.06));
}

// The shapes below that are cut or joined are made at a hundred times the unit square and
// brought back to it: the path operations flatten curves at a tolerance of the order of one
// unit, so that in the unit square a circle came out an octagon.
constexpr qreal escalaCorte = 100;

QPainterPath aLaUnidad(const QPainterPath& p) {
    return QTransform::fromScale(1 / escalaCorte, 1 / escalaCorte).map(p);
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
    return trazoRedondo(u, 8);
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
    {"film", pelicula},
    {"tv", television},
    {"xmark", aspa},
    {"chevron.left.2", chevronIzquierda},
    {"chevron.right.2", chevronDerecha},
    {"xmark.circle.fill", aspaEnCirculo},
    {"infinity", infinito},
    {"infinity.circle.fill", infinitoEnCirculo},
    {"arrow.right", flechaDerecha},
    {"play.fill", reproducir},
    {"stop.fill", detener},
    {"forward.fill", avanzar},
    {"plus", mas},
    {"minus.circle", menosCirculo},
    {"mic", microfono},
    {"mic.fill", microfonoLleno},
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
    // Each shape is made once: strokes joined into one outline cost far more to make than to
    // fill, and a symbol is drawn at every redraw of its view.
    static std::array<std::optional<QPainterPath>, std::size(tabla)> hechas;
    for (size_t i = 0; i < std::size(tabla); ++i)
        if (nombre == QLatin1String(tabla[i].nombre)) {
            if (!hechas[i]) {
                QPainterPath p = tabla[i].hacer();
                p.setFillRule(Qt::OddEvenFill);
                hechas[i] = std::move(p);
            }
            return *hechas[i];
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
