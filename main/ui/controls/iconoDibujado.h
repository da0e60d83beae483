#pragma once

// Main thread.

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

#include <functional>

namespace tarvela {

// An icon `lado` points square that `dibujar` paints into (0, 0, lado, lado), made at pixel
// ratios 1 and 2 so that it is sharp on either kind of screen.
inline QIcon iconoDibujado(int lado, const std::function<void(QPainter&, const QRectF&)>& dibujar) {
    QIcon icono;
    for (int dpr : {1, 2}) {
        QPixmap px(lado * dpr, lado * dpr);
        px.setDevicePixelRatio(dpr);
        px.fill(Qt::transparent);
        QPainter p(&px);
        dibujar(p, QRectF(0, 0, lado, lado));
        p.end();
        icono.addPixmap(px);
    }
    return icono;
}

} // namespace tarvela
