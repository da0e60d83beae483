/*
 * A vertical slider that keeps its value elsewhere: the pointer's height becomes a value written
 * through the binding, and drawing reads the binding back to place the cap. Both directions use
 * the same travel, the height less one cap, so the cap lands where the pointer is. A paint event
 * records the value it drew, and a change signal or a write asks for a redraw only when the bound
 * value differs from that record.
 */
#include "ui/controls/Fader.h"

#include "ui/controls/dibujo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarvela {

Fader::Fader(Enlace<double> valor, OpcionesFader opciones, QWidget* padre)
    : QWidget(padre), valor_(std::move(valor)), opciones_(std::move(opciones)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    valor_.seguir(this, [this] { refrescar(); });
}

void Fader::ponerOpciones(const OpcionesFader& o) {
    if (o == opciones_) return;
    opciones_ = o;
    update();
}

double Fader::valorEn(double y, double alto, const OpcionesFader& o) {
    // The cap's centre can only travel between half a cap from the top and half a cap from the
    // bottom. In a fader 113 high, y = 6.5 gives d = 1, 56.5 gives 0.5 and 106.5 gives 0. The
    // floor of 1 keeps the divisor positive when the fader is no taller than its cap.
    double d = 1 - (y - altoTapa / 2) / std::max(alto - altoTapa, 1.0);
    d = std::isnan(d) ? 1 : std::clamp(d, 0.0, 1.0);
    return o.minimo + (o.maximo - o.minimo) * (o.invertido ? 1 - d : d);
}

double Fader::posicionTapa() const {
    const double f = (valor_.leer() - opciones_.minimo) / (opciones_.maximo - opciones_.minimo);
    const double q = opciones_.invertido ? 1 - f : f;
    // Equal ends divide by zero above; the infinity or NaN that results puts the cap at the
    // bottom.
    return std::isfinite(q) ? q : 0;
}

QRectF Fader::tapa(qreal dpr) const {
    const qreal h = height();
    const qreal arriba = h - altoTapa - posicionTapa() * (h - altoTapa);
    // A fader narrower than the cap (the compact mixer's) draws it as wide as itself.
    const qreal ancho = std::min<qreal>(anchoTapa, width());
    return QRectF((width() - ancho) / 2, dibujo::alPixel(arriba, dpr), ancho, altoTapa);
}

void Fader::pintar(QPainter& p) const {
    const qreal dpr = dibujo::escala(p);
    const qreal w = width(), h = height();
    const qreal x = dibujo::alPixel((w - anchoRanura) / 2, dpr);
    const double q = posicionTapa();
    p.setRenderHint(QPainter::Antialiasing);

    dibujo::tarjeta(p, QRectF(x, 0, anchoRanura, h), anchoRanura / 2,
                    Color::conOpacidad(Color::negro, 0.45));
    if (!opciones_.centro) {
        const qreal nivel = dibujo::alPixel(std::max(h * q, 0.0), dpr);
        if (nivel > 0)
            dibujo::tarjeta(p, QRectF(x, h - nivel, anchoRanura, nivel), anchoRanura / 2,
                            Color::conOpacidad(opciones_.color, 0.75));
    } else {
        const qreal marca = dibujo::alPixel(h / 2, dpr);
        dibujo::rellenarRect(p, QRectF(dibujo::alPixel((w - 18) / 2, dpr), marca - 1, 18, 1),
                             Color::conOpacidad(Color::blanco, 0.4));
    }

    const QRectF t = tapa(dpr);
    dibujo::tarjeta(p, t, 3, Color::rgb(0.88, 0.88, 0.88));
    dibujo::rellenarRect(
        p, QRectF(t.left(), t.top() + dibujo::alPixel((altoTapa - 2) / 2, dpr), t.width(), 2),
        opciones_.color);
}

void Fader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintado_ = valor_.leer();
}

void Fader::refrescar() {
    if (valor_.leer() != pintado_) update();
}

void Fader::seguirPuntero(double y) {
    // The write runs the binding's code, which may delete this fader, so its members are used
    // again only if it still exists. The refresh then covers bindings that announce nothing, such
    // as enlazarLocal.
    QPointer<Fader> yo(this);
    valor_.escribir(valorEn(y, height(), opciones_));
    if (yo) refrescar();
}

void Fader::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    // Qt keeps sending moves to the pressed widget after the pointer leaves it; valorEn clamps
    // those heights to the ends.
    arrastrando_ = true;
    seguirPuntero(e->position().y());
}

void Fader::mouseMoveEvent(QMouseEvent* e) {
    if (arrastrando_) seguirPuntero(e->position().y());
}

void Fader::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    arrastrando_ = false;
}

} // namespace tarvela
