/*
 * Reduces all three outlines to one rounded box, from which camino builds its path, so both
 * drawing paths share the same geometry.
 */
#include "ui/video/FormaVideo.h"

#include "ui/controls/dibujo.h"

#include <algorithm>

namespace tarvela {

FormaVideo::Caja FormaVideo::caja(const QRectF& r) const {
    // Never negative, since std::clamp below needs an upper bound no smaller than 0.
    const qreal menor = std::max<qreal>(0, std::min(r.width(), r.height()) / 2);
    switch (tipo) {
    case Tipo::circulo:
        // A box whose corner radius equals both half sides is a circle: in 200 × 100 all three are
        // 50.
        return {r.center(), menor, menor, menor};
    case Tipo::redondeado:
        return {r.center(), r.width() / 2, r.height() / 2, std::clamp<qreal>(radio, 0, menor)};
    case Tipo::rectangulo:
        break;
    }
    return {r.center(), r.width() / 2, r.height() / 2, 0};
}

QPainterPath FormaVideo::camino(const QRectF& r) const {
    const Caja c = caja(r);
    return dibujo::redondeado(QRectF(c.centro.x() - c.medioAncho, c.centro.y() - c.medioAlto,
                                     2 * c.medioAncho, 2 * c.medioAlto),
                              c.radio);
}

} // namespace tarvela
