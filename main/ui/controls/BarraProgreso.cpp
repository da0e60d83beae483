#include "ui/controls/BarraProgreso.h"

#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvela {

BarraProgreso::BarraProgreso(QColor tinte, QWidget* padre) : QWidget(padre), tinte_(tinte) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(grosor)) + 2);
}

void BarraProgreso::ponerFraccion(double f) {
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
    const QRectF pista(0, (height() - grosor) / 2, width(), grosor);
    dibujo::tarjeta(p, pista, grosor / 2, Color::conOpacidad(Color::blanco, 0.15));
    if (fraccion_ <= 0) return;
    QRectF lleno = pista;
    lleno.setWidth(std::max(pista.width() * fraccion_, grosor));
    dibujo::tarjeta(p, lleno, grosor / 2, tinte_);
}

void BarraProgreso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
