#pragma once

// Any thread: a value.

#include <QPainterPath>
#include <QRectF>

namespace tarvela {

// The outline a video view clips its picture to; outside it the view draws nothing and its
// parent shows through. The video page rounds its previews' corners; the turntable shows a
// channel inside the record's circle.
struct FormaVideo {
    enum class Tipo { rectangulo, redondeado, circulo };

    Tipo tipo = Tipo::rectangulo;
    // Corner radius of `redondeado`, in logical pixels (at most half the shorter side).
    qreal radio = 0;

    static FormaVideo rectangulo() { return {}; }
    static FormaVideo redondeado(qreal radio) { return {Tipo::redondeado, radio}; }
    // The largest circle centred in the view.
    static FormaVideo circulo() { return {Tipo::circulo, 0}; }

    bool recorta() const { return tipo != Tipo::rectangulo; }
    // The outline as a rounded box centred in `r`: half its width and height and the corner
    // radius (what the GPU path evaluates per pixel).
    struct Caja {
        QPointF centro;
        qreal medioAncho = 0, medioAlto = 0, radio = 0;
    };
    Caja caja(const QRectF& r) const;
    // The outline within the view's rectangle `r`, as a path (the painted path).
    QPainterPath camino(const QRectF& r) const;

    bool operator==(const FormaVideo&) const = default;
};

} // namespace tarvela
