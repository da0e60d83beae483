/*
 * Paints a capsule track with a filled part over it. ponerFraccion keeps the value within 0 to 1
 * and asks for a repaint; paintEvent then lends its painter to pintar.
 */
#include "ui/controls/BarraProgreso.h"

#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvela {

BarraProgreso::BarraProgreso(QColor tinte, QWidget* padre)
    : BarraProgreso(tinte, Color::conOpacidad(Color::blanco, 0.15), grosorComun,
                    int(std::ceil(grosorComun)) + 2, padre) {}

BarraProgreso::BarraProgreso(QColor tinte, QColor fondo, qreal grosor, int alto, QWidget* padre)
    : QWidget(padre), tinte_(tinte), fondo_(fondo), grosor_(grosor) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(alto);
}

void BarraProgreso::ponerFraccion(double f) {
    // Not a number is caught first: clamp would let it through, and as it never equals itself the
    // test below would repaint at each call.
    f = std::isnan(f) ? 0 : std::clamp(f, 0.0, 1.0);
    if (f == fraccion_) return;
    fraccion_ = f;
    update();
}

QSize BarraProgreso::sizeHint() const {
    return QSize(100, height());
}

void BarraProgreso::pintar(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pista(0, (height() - grosor_) / 2, width(), grosor_);
    dibujo::tarjeta(p, pista, grosor_ / 2, fondo_);
    if (fraccion_ <= 0) return;
    QRectF lleno = pista;
    // Never narrower than thick, so the ends stay round: 0.01 of 100 pixels is 1, raised to 5.
    lleno.setWidth(std::max(pista.width() * fraccion_, grosor_));
    dibujo::tarjeta(p, lleno, grosor_ / 2, tinte_);
}

void BarraProgreso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
