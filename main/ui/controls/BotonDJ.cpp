#include "ui/controls/BotonDJ.h"

#include <QMouseEvent>
#include <QPointer>

namespace tarvela {

BotonDJ::BotonDJ(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                 std::function<void()> accion, QWidget* padre)
    : CaraBoton(std::move(texto), std::move(activo), std::move(estilo), padre),
      accion_(std::move(accion)) {}

void BotonDJ::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    apretando_ = armado_ = true;
    update();
}

void BotonDJ::mouseMoveEvent(QMouseEvent* e) {
    if (!apretando_) return;
    const bool dentro = rect().contains(e->position().toPoint());
    if (dentro != armado_) {
        armado_ = dentro;
        update();
    }
}

void BotonDJ::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !apretando_) return e->ignore();
    const bool pulsa = rect().contains(e->position().toPoint());
    apretando_ = armado_ = false;
    update();
    if (pulsa && accion_) {
        // The action may remove this very button from its panel.
        QPointer<BotonDJ> yo(this);
        auto accion = accion_;
        accion();
        if (yo) refrescar();
    }
}

} // namespace tarvela
