#include "ui/controls/FiguraSimbolo.h"

#include "ui/controls/dibujo.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>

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

// A round-ended stroke of the given width along a path.
QPainterPath trazado(const QPainterPath& linea, qreal grosor) {
    QPainterPathStroker t;
    t.setWidth(grosor);
    t.setCapStyle(Qt::RoundCap);
    t.setJoinStyle(Qt::RoundJoin);
    return t.createStroke(linea).simplified();
}

QPainterPath circulo(qreal cx, qreal cy, qreal r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

// A cog of eight teeth with a hole in the middle.
QPainterPath engranaje() {
    QPainterPath p = circulo(0.5, 0.5, 0.33);
    for (int k = 0; k < 8; ++k) {
        QTransform t;
        t.translate(0.5, 0.5);
        t.rotate(45.0 * k);
        QPainterPath diente = redondeado(-0.075, -0.47, 0.15, 0.2, 0.03);
        p = p.united(t.map(diente));
    }
    return p.subtracted(circulo(0.5, 0.5, 0.14));
}

// Three upright slider tracks, each with its knob at another height.
QPainterPath deslizadores() {
    QPainterPath p;
    const qreal xs[] = {0.2, 0.5, 0.8}, perillas[] = {0.32, 0.66, 0.46};
    for (int i = 0; i < 3; ++i) {
        p = p.united(redondeado(xs[i] - 0.035, 0.06, 0.07, 0.88, 0.035));
        p = p.united(redondeado(xs[i] - 0.12, perillas[i] - 0.07, 0.24, 0.14, 0.05));
    }
    return p;
}

// The lemniscate: a figure of eight lying down.
QPainterPath infinito() {
    QPainterPath linea;
    constexpr int pasos = 96;
    for (int i = 0; i <= pasos; ++i) {
        const qreal t = 2 * M_PI * i / pasos, s = std::sin(t), c = std::cos(t);
        const QPointF q(0.5 + 0.4 * c / (1 + s * s), 0.5 + 0.55 * s * c / (1 + s * s));
        if (i == 0)
            linea.moveTo(q);
        else
            linea.lineTo(q);
    }
    return trazado(linea, 0.1);
}

// A loudspeaker with two sound waves.
QPainterPath altavoz() {
    QPainterPath p;
    p.moveTo(0.06, 0.37);
    p.lineTo(0.24, 0.37);
    p.lineTo(0.46, 0.17);
    p.lineTo(0.46, 0.83);
    p.lineTo(0.24, 0.63);
    p.lineTo(0.06, 0.63);
    p.closeSubpath();
    QPainterPath ondas;
    for (qreal r : {0.2, 0.36}) {
        const QRectF caja(0.46 - r, 0.5 - r, 2 * r, 2 * r);
        ondas.arcMoveTo(caja, -45);
        ondas.arcTo(caja, -45, 90);
    }
    return p.united(trazado(ondas, 0.08));
}

// A ring with a dot in it.
QPainterPath grabar() {
    QPainterPath p = circulo(0.5, 0.5, 0.46);
    p.addPath(circulo(0.5, 0.5, 0.37));
    p.addPath(circulo(0.5, 0.5, 0.24));
    return p;
}

// A brush lying on the diagonal: the handle up to the right, the tip down to the left.
QPainterPath pincel() {
    QPainterPath mango;
    mango.moveTo(0.88, 0.12);
    mango.lineTo(0.5, 0.5);
    QPainterPath punta;
    punta.moveTo(0.52, 0.42);
    punta.cubicTo(0.4, 0.36, 0.24, 0.46, 0.24, 0.62);
    punta.cubicTo(0.24, 0.78, 0.16, 0.86, 0.06, 0.94);
    punta.cubicTo(0.3, 0.96, 0.52, 0.88, 0.58, 0.62);
    punta.closeSubpath();
    return trazado(mango, 0.13).united(punta);
}

// A keyboard: its frame, two rows of keys and the space bar.
QPainterPath teclado() {
    QPainterPath p = redondeado(0.02, 0.2, 0.96, 0.6, 0.08);
    p.addPath(redondeado(0.09, 0.27, 0.82, 0.46, 0.04));
    for (int fila = 0; fila < 2; ++fila)
        for (int i = 0; i < 6; ++i)
            p.addPath(redondeado(0.14 + i * 0.125, 0.33 + fila * 0.12, 0.09, 0.08, 0.015));
    p.addPath(redondeado(0.28, 0.58, 0.44, 0.08, 0.015));
    return p;
}

struct Entrada {
    const char* nombre;
    QPainterPath (*hacer)();
};

constexpr Entrada tabla[] = {
    {"film", pelicula},
    {"tv", television},
    {"xmark", aspa},
    {"gearshape", engranaje},
    {"slider.vertical.3", deslizadores},
    {"infinity", infinito},
    {"speaker.wave.2", altavoz},
    {"record.circle", grabar},
    {"paintbrush", pincel},
    {"keyboard", teclado},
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

QIcon FiguraSimbolo::icono(const QString& nombre, const QColor& color, int lado) {
    return dibujo::icono(lado,
                         [&](QPainter& p, const QRectF& caja) { dibujar(p, nombre, caja, color); });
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
