/*
 * Computes one scale factor for both axes and splits what is left over evenly between opposite
 * sides.
 */
#include "ui/video/EncuadreVideo.h"

#include <algorithm>

namespace tarvela {

QRectF encuadreVideo(QSizeF vista, QSizeF cuadro, bool llenar) {
    const qreal W = vista.width(), H = vista.height(), w = cuadro.width(), h = cuadro.height();
    // Written as a negation so that a NaN size is refused too.
    if (!(W > 0 && H > 0 && w > 0 && h > 0)) return {};
    // For a 200 × 100 view and a 100 × 100 frame the ratios are 2 and 1: fitting gives 100 × 100
    // at x = 50, filling gives 200 × 200 at y = -50.
    const qreal s = llenar ? std::max(W / w, H / h) : std::min(W / w, H / h);
    const qreal ancho = w * s, alto = h * s;
    return {(W - ancho) * 0.5, (H - alto) * 0.5, ancho, alto};
}

} // namespace tarvela
