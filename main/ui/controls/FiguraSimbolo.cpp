#include "ui/controls/FiguraSimbolo.h"

#include "ui/controls/dibujo.h"
#include "ui/controls/iconoDibujado.h"

#include <QFont>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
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

// The shapes that are cut or joined are made at a hundred times the unit square and brought
// back to it: the path operations flatten curves at a tolerance of the order of one unit, so
// that in the unit square a circle came out an octagon.
constexpr qreal escalaCorte = 100;

QPainterPath aEscalaCorte(const QPainterPath& p) {
    return QTransform::fromScale(escalaCorte, escalaCorte).map(p);
}

QPainterPath aLaUnidad(const QPainterPath& p) {
    return QTransform::fromScale(1 / escalaCorte, 1 / escalaCorte).map(p);
}

// A filled disc with a cross cut out of it (a close button).
QPainterPath aspaEnCirculo() {
    QPainterPath disco;
    disco.addEllipse(QRectF(0, 0, 1, 1));
    return aLaUnidad(aEscalaCorte(disco).subtracted(
        trazoRedondo(aEscalaCorte(lineasAspa(0.32, 0.68)), 0.16 * escalaCorte)));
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
    return aLaUnidad(aEscalaCorte(exterior)
                         .subtracted(aEscalaCorte(interior))
                         .united(aEscalaCorte(redondeado(0.26, 0.44, 0.48, 0.12, 0.06))));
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
    return p.united(trazoRedondo(ondas, 0.08));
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
    return trazoRedondo(mango, 0.13).united(punta);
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

// The symbols below are drawn on a grid of 24 × 24: lines `grosor` wide with round ends and
// joints, and filled shapes; then lines `grosorHueco` wide and shapes cut out of what was drawn.
struct Rejilla {
    QPainterPath linea;
    QPainterPath relleno;
    qreal grosor = 2;
    QPainterPath huecoLinea;
    QPainterPath huecoRelleno;
    qreal grosorHueco = 2;
};

constexpr qreal ladoRejilla = 24;

QPainterPath tintaRejilla(const QPainterPath& linea, const QPainterPath& relleno, qreal grosor) {
    const QTransform t =
        QTransform::fromScale(escalaCorte / ladoRejilla, escalaCorte / ladoRejilla);
    const QPainterPath r = t.map(relleno);
    if (linea.isEmpty()) return r.simplified();
    return trazoRedondo(t.map(linea), grosor * escalaCorte / ladoRejilla).united(r);
}

QPainterPath deRejilla(const Rejilla& d) {
    QPainterPath p = tintaRejilla(d.linea, d.relleno, d.grosor);
    if (!d.huecoLinea.isEmpty() || !d.huecoRelleno.isEmpty())
        p = p.subtracted(tintaRejilla(d.huecoLinea, d.huecoRelleno, d.grosorHueco));
    return aLaUnidad(p);
}

// A folder with its tab at the top left, from (x0, y0) to (x1, y1).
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
void trazoRejilla(QPainterPath& c, std::initializer_list<QPointF> puntos) {
    c.moveTo(*puntos.begin());
    for (auto p = puntos.begin() + 1; p != puntos.end(); ++p)
        c.lineTo(*p);
}

// A plus sign: two strokes `brazo` long each way from the centre.
void cruzRejilla(QPainterPath& c, QPointF centro, qreal brazo) {
    trazoRejilla(c, {centro - QPointF(0, brazo), centro + QPointF(0, brazo)});
    trazoRejilla(c, {centro - QPointF(brazo, 0), centro + QPointF(brazo, 0)});
}

// A small note: its head centred at (x, y), its stem up to `alto`, a flag to the right.
void notaPequena(Rejilla& d, qreal x, qreal y, qreal alto) {
    d.relleno.addEllipse(QPointF(x, y), 2.4, 1.9);
    trazoRejilla(d.linea, {{x + 2.1, y}, {x + 2.1, alto}, {x + 5.5, alto + 1.5}});
}

QPointF enCirculoRejilla(QPointF c, qreal r, qreal grados) {
    const qreal a = grados * M_PI / 180;
    return c + QPointF(r * std::cos(a), -r * std::sin(a));
}

// A house with a note in it: the whole library.
QPainterPath casaConNota() {
    Rejilla d;
    trazoRejilla(d.linea, {{2.5, 11.5}, {12, 3}, {21.5, 11.5}});
    trazoRejilla(d.linea, {{5.5, 9}, {5.5, 21}, {18.5, 21}, {18.5, 9}});
    notaPequena(d, 10.5, 17, 11);
    return deRejilla(d);
}

// Three lines, each after its number.
QPainterPath listaNumerada() {
    Rejilla d;
    for (qreal y : {5.5, 12.0, 18.5})
        trazoRejilla(d.linea, {{10, y}, {21.5, y}});
    QFont f;
    f.setPixelSize(8);
    f.setBold(true);
    for (int i = 0; i < 3; ++i)
        d.relleno.addText(QPointF(2.5, 8.5 + 6.5 * i), f, QString::number(i + 1));
    return deRejilla(d);
}

// A ring around a dot.
QPainterPath anilloConPunto() {
    Rejilla d;
    d.linea.addEllipse(QPointF(12, 12), 9.5, 9.5);
    d.relleno.addEllipse(QPointF(12, 12), 5, 5);
    return deRejilla(d);
}

QPainterPath carpetaLlena() {
    Rejilla d;
    d.relleno = carpetaEn(2, 4.5, 22, 20);
    return deRejilla(d);
}

QPainterPath carpetaContorno() {
    Rejilla d;
    d.linea = carpetaEn(2.5, 4.5, 21.5, 19.5);
    trazoRejilla(d.linea, {{2.5, 9.5}, {21.5, 9.5}});
    d.grosor = 1.7;
    return deRejilla(d);
}

// Lines and a note: a playlist.
QPainterPath listaMusica() {
    Rejilla d;
    for (auto [y, fin] : {std::pair{5.0, 14.0}, std::pair{10.5, 14.0}, std::pair{16.0, 9.5}})
        trazoRejilla(d.linea, {{2.5, y}, {fin, y}});
    notaPequena(d, 15.5, 18.5, 5.5);
    return deRejilla(d);
}

QPainterPath esferaReloj() {
    Rejilla d;
    d.linea.addEllipse(QPointF(12, 12), 9.5, 9.5);
    trazoRejilla(d.linea, {{12, 6}, {12, 12}, {16, 14.5}});
    return deRejilla(d);
}

// A single chevron through the three points.
QPainterPath chevronSimple(QPointF a, QPointF b, QPointF c) {
    Rejilla d;
    trazoRejilla(d.linea, {a, b, c});
    d.grosor = 3.4;
    return deRejilla(d);
}

QPainterPath chevronDerechaSimple() {
    return chevronSimple({8.5, 4.5}, {16, 12}, {8.5, 19.5});
}

QPainterPath chevronAbajoSimple() {
    return chevronSimple({4.5, 8.5}, {12, 16}, {19.5, 8.5});
}

QPainterPath chevronArribaSimple() {
    return chevronSimple({4.5, 15.5}, {12, 8}, {19.5, 15.5});
}

// An open ring turning clockwise, its head at the top pointing right: read again.
QPainterPath flechaCircular() {
    Rejilla d;
    const QPointF c(12, 13);
    const qreal r = 8;
    const qreal desde = 40, barrido = -300;
    const QRectF caja(c - QPointF(r, r), QSizeF(2 * r, 2 * r));
    d.linea.arcMoveTo(caja, desde);
    d.linea.arcTo(caja, desde, barrido);
    const qreal fin = desde + barrido + 360;
    const QPointF punta = enCirculoRejilla(c, r, fin);
    const qreal a = fin * M_PI / 180;
    const QPointF avance(std::sin(a), std::cos(a)); // clockwise tangent on screen
    const QPointF lado(-avance.y(), avance.x());
    trazoRejilla(d.relleno, {punta + 3.5 * avance, punta - 1.5 * avance + 3.5 * lado,
                             punta - 1.5 * avance - 3.5 * lado});
    d.relleno.closeSubpath();
    return deRejilla(d);
}

QPainterPath carpetaConMas() {
    Rejilla d;
    d.linea = carpetaEn(2, 4.5, 16.5, 16);
    cruzRejilla(d.linea, {19.5, 18.5}, 4);
    d.grosor = 1.8;
    return deRejilla(d);
}

QPainterPath notaMusical() {
    Rejilla d;
    d.relleno.addEllipse(QPointF(8.5, 18), 4, 3.1);
    trazoRejilla(d.linea, {{12, 18}, {12, 3}, {18.5, 6.5}});
    d.grosor = 2.2;
    return deRejilla(d);
}

// Headphones: a band over the head and two cups, scaled by `k` about the centre.
void cascos(QPainterPath& linea, QPainterPath& relleno, qreal k) {
    const auto en = [k](qreal x, qreal y) { return QPointF(12 + (x - 12) * k, 12 + (y - 12) * k); };
    QPainterPath banda;
    banda.moveTo(en(4, 16));
    banda.lineTo(en(4, 12));
    banda.cubicTo(en(4, 1.5), en(20, 1.5), en(20, 12));
    banda.lineTo(en(20, 16));
    linea.addPath(banda);
    for (qreal x : {3.0, 16.5})
        relleno.addRoundedRect(QRectF(en(x, 13), en(x + 4.5, 21)), 1.8 * k, 1.8 * k);
}

QPainterPath auriculares() {
    Rejilla d;
    cascos(d.linea, d.relleno, 1);
    d.grosor = 2.2;
    return deRejilla(d);
}

// Headphones cut out of a filled disc: pre-listening.
QPainterPath auricularesEnCirculo() {
    Rejilla d;
    d.relleno.addEllipse(QPointF(12, 12), 11.5, 11.5);
    cascos(d.huecoLinea, d.huecoRelleno, 0.62);
    d.grosorHueco = 1.6;
    return deRejilla(d);
}

// An arrow turning back in a U, its head at the top left (undo); mirrored for redo.
QPainterPath vuelta(bool derecha) {
    Rejilla d;
    d.linea.moveTo(7, 8);
    d.linea.lineTo(14, 8);
    d.linea.arcTo(QRectF(8.5, 8, 11.5, 11.5), 90, -180);
    d.linea.lineTo(9, 19.5);
    trazoRejilla(d.relleno, {{3, 8}, {8.5, 3.5}, {8.5, 12.5}});
    d.relleno.closeSubpath();
    if (derecha) {
        const QTransform espejo(-1, 0, 0, 1, ladoRejilla, 0);
        d.linea = espejo.map(d.linea);
        d.relleno = espejo.map(d.relleno);
    }
    return deRejilla(d);
}

QPainterPath deshacer() {
    return vuelta(false);
}

QPainterPath rehacer() {
    return vuelta(true);
}

// The bars of a waveform: an audio recording.
QPainterPath barrasOnda() {
    Rejilla d;
    constexpr qreal altos[] = {4, 10, 16, 8, 13, 6, 3};
    for (int i = 0; i < 7; ++i)
        trazoRejilla(d.linea, {{3.0 + 3 * i, 12 - altos[i] / 2}, {3.0 + 3 * i, 12 + altos[i] / 2}});
    d.grosor = 1.8;
    return deRejilla(d);
}

QPainterPath papelera() {
    Rejilla d;
    trazoRejilla(d.linea, {{3.5, 6}, {20.5, 6}});
    trazoRejilla(d.linea, {{9, 6}, {9.5, 3}, {14.5, 3}, {15, 6}});
    trazoRejilla(d.linea, {{5.5, 6}, {7, 21}, {17, 21}, {18.5, 6}});
    for (qreal x : {10.0, 14.0})
        trazoRejilla(d.linea, {{x, 10}, {x, 17}});
    d.grosor = 1.7;
    return deRejilla(d);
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
    {"music.note.house", casaConNota},
    {"list.number", listaNumerada},
    {"record.circle", anilloConPunto},
    {"folder.fill", carpetaLlena},
    {"folder", carpetaContorno},
    {"music.note.list", listaMusica},
    {"clock", esferaReloj},
    {"chevron.right", chevronDerechaSimple},
    {"chevron.down", chevronAbajoSimple},
    {"chevron.up", chevronArribaSimple},
    {"arrow.clockwise", flechaCircular},
    {"folder.badge.plus", carpetaConMas},
    {"music.note", notaMusical},
    {"headphones", auriculares},
    {"headphones.circle.fill", auricularesEnCirculo},
    {"arrow.uturn.backward", deshacer},
    {"arrow.uturn.forward", rehacer},
    {"waveform", barrasOnda},
    {"trash", papelera},
    {"slider.vertical.3", deslizadores},
    {"speaker.wave.2", altavoz},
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
    const qreal lado = std::min(caja.width(), caja.height());
    if (f.isEmpty() || lado <= 0) return;
    // Its corner on a device pixel, so that it is as sharp wherever it stands; each name, size,
    // colour and pixel ratio is drawn once and kept (a list shows symbols on every row).
    const qreal dpr = dibujo::escala(p);
    const QPointF origen(dibujo::alPixel(caja.center().x() - lado / 2, dpr),
                         dibujo::alPixel(caja.center().y() - lado / 2, dpr));
    const QString clave = QStringLiteral("simbolo/%1/%2/%3")
                              .arg(nombre)
                              .arg(lado)
                              .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    dibujo::imagen(p, origen, QSizeF(lado, lado), clave, [&](QPainter& q) {
        dibujo::rellenar(q, QTransform::fromScale(lado, lado).map(f), color);
    });
}

QIcon FiguraSimbolo::icono(const QString& nombre, const QColor& color, int lado) {
    return iconoDibujado(lado,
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
