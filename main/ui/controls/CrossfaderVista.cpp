/*
 * Shows a bound value from −1 to 1 as a cap on a track and writes it back from the mouse. valorEn
 * turns a pointer position into a value and tapa turns the value into the cap's place, so the two
 * must stay inverse to each other. Mouse writes go through escribir; changes from elsewhere reach
 * refrescar through the binding. Both ask for a repaint only when the value differs from the last
 * one painted.
 */
#include "ui/controls/CrossfaderVista.h"

#include "ui/controls/dibujo.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarvela {

CrossfaderVista::CrossfaderVista(Enlace<double> valor, QColor colorIzq, QColor colorDer,
                                 QWidget* padre)
    : QWidget(padre), valor_(std::move(valor)), colorIzq_(colorIzq), colorDer_(colorDer) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    valor_.seguir(this, [this] { refrescar(); });
}

void CrossfaderVista::ponerColores(QColor izq, QColor der) {
    colorIzq_ = izq;
    colorDer_ = der;
    update();
}

// At 220 wide the cap's centre runs from 10 to 210: x = 160 gives 2 · 150 / 200 − 1 = 0.5. The
// divisor stays at 1 or more for a widget no wider than the cap, and a NaN gives the centre.
double CrossfaderVista::valorEn(double x, double ancho) {
    const double v = 2 * (x - anchoTapa / 2) / std::max(ancho - anchoTapa, 1.0) - 1;
    return std::isnan(v) ? 0 : std::clamp(v, -1.0, 1.0);
}

QRectF CrossfaderVista::tapa(qreal dpr) const {
    double p = (valor_.leer() + 1) / 2;
    if (!std::isfinite(p)) p = 0.5;
    return QRectF(dibujo::alPixel((width() - anchoTapa) * p, dpr),
                  dibujo::alPixel((height() - altoTapa) / 2, dpr), anchoTapa, altoTapa);
}

void CrossfaderVista::pintar(QPainter& p) const {
    const qreal dpr = dibujo::escala(p);
    const qreal w = width(), h = height();
    p.setRenderHint(QPainter::Antialiasing);

    // The key carries what the picture varies with, the width and both colours; the height only
    // moves it and stays out. Another input to the drawing would have to join the key.
    const QString clave = QStringLiteral("crossfader/%1/%2/%3")
                              .arg(w)
                              .arg(colorIzq_.rgba(), 8, 16, QLatin1Char('0'))
                              .arg(colorDer_.rgba(), 8, 16, QLatin1Char('0'));
    dibujo::imagen(p, QPointF(0, dibujo::alPixel((h - altoPista) / 2, dpr)), QSizeF(w, altoPista),
                   clave, [&](QPainter& q) {
                       QLinearGradient degradado(0, 0, w, 0);
                       degradado.setColorAt(0, colorIzq_);
                       degradado.setColorAt(1, colorDer_);
                       q.setOpacity(0.6);
                       q.fillPath(dibujo::capsula(QRectF(0, 0, w, altoPista)), degradado);
                   });

    dibujo::rellenarRect(
        p, QRectF(dibujo::alPixel(w / 2, dpr), dibujo::alPixel((h - 14) / 2, dpr), 1, 14),
        Color::conOpacidad(Color::blanco, 0.4));

    const QRectF t = tapa(dpr);
    dibujo::tarjeta(p, t, 3, Color::rgb(0.9, 0.9, 0.9));
    dibujo::rellenarRect(p, QRectF(t.left() + (anchoTapa - 2) / 2, t.top(), 2, altoTapa),
                         Color::conOpacidad(Color::negro, 0.6));
}

void CrossfaderVista::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintado_ = valor_.leer();
}

void CrossfaderVista::refrescar() {
    if (valor_.leer() != pintado_) update();
}

void CrossfaderVista::escribir(double v) {
    // The write could run listeners that delete this widget, so it is touched again only if it
    // still exists.
    QPointer<CrossfaderVista> yo(this);
    valor_.escribir(v);
    if (yo) refrescar();
}

void CrossfaderVista::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    arrastrando_ = true;
    escribir(valorEn(e->position().x(), width()));
}

void CrossfaderVista::mouseMoveEvent(QMouseEvent* e) {
    // Only a drag begun with the left button moves the cap.
    if (arrastrando_) escribir(valorEn(e->position().x(), width()));
}

void CrossfaderVista::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    arrastrando_ = false;
}

void CrossfaderVista::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    // The second press centres the cap and holds it there until the button is let go.
    arrastrando_ = false;
    escribir(0);
}

} // namespace tarvela
