/*
 * Shows how far Automix's transition has run. The bar stores no fraction: each cambio asks for a
 * repaint, and pintar reads the progress anew.
 */
#include "ui/controls/BarraTransicion.h"

#include "automix/Automix.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QPainter>

#include <algorithm>

namespace tarvela {

BarraTransicion::BarraTransicion(Automix& automix, QWidget* padre)
    : QWidget(padre), automix_(&automix) {
    setFixedHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&automix, &Automix::cambio, this, qOverload<>(&QWidget::update));
}

double BarraTransicion::progreso() const {
    // The QPointer turns null when Automix is destroyed; the bar then reads 0 and paints its track
    // alone.
    return automix_ ? std::clamp(automix_->progreso(), 0.0, 1.0) : 0;
}

void BarraTransicion::pintar(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    dibujo::tarjeta(p, r, r.height() / 2, Color::conOpacidad(Color::morado, 0.2));
    const double f = progreso();
    if (f <= 0) return;
    QRectF lleno = r;
    // At least as wide as high: 0.01 of 200 pixels is 2, raised to 4.
    lleno.setWidth(std::max(r.height(), r.width() * f));
    dibujo::tarjeta(p, lleno, r.height() / 2, Color::morado);
}

void BarraTransicion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
