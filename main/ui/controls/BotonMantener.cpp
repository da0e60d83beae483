#include "ui/controls/BotonMantener.h"

#include <QHideEvent>
#include <QMouseEvent>
#include <QPointer>

namespace tarvela {

BotonMantener::BotonMantener(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                             std::function<void(bool)> accion, QWidget* padre)
    : CaraBoton(std::move(texto), std::move(activo), std::move(estilo), padre),
      accion_(std::move(accion)) {}

void BotonMantener::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    if (pulsado_) return;
    pulsado_ = true;
    update();
    if (accion_) {
        auto accion = accion_;
        accion(true);
    }
}

void BotonMantener::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    soltar();
}

void BotonMantener::hideEvent(QHideEvent* e) {
    // A window minimised keeps its buttons; only a real hide lets go.
    if (!e->spontaneous()) soltar();
}

void BotonMantener::soltar() {
    if (!pulsado_) return;
    pulsado_ = false;
    QPointer<BotonMantener> yo(this);
    if (accion_) {
        auto accion = accion_;
        accion(false);
    }
    if (yo) update();
}

} // namespace tarvela
