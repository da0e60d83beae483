/*
 * Turns a left press and a release over the button into one run of the action. The press sets both
 * flags, moves keep armado_ in step with the pointer, and the release clears both before the
 * action runs.
 */
#include "ui/controls/BotonDJ.h"

#include <QMouseEvent>
#include <QPointer>

namespace tarvela {

namespace {

BotonDJ::AccionConTeclas sinTeclas(std::function<void()> accion) {
    // An empty action stays empty; once wrapped it would pass the test at the release and throw
    // when called.
    if (!accion) return {};
    return [accion = std::move(accion)](Qt::KeyboardModifiers) { accion(); };
}

} // namespace

BotonDJ::BotonDJ(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                 std::function<void()> accion, QWidget* padre)
    : BotonDJ(std::move(texto), std::move(activo), std::move(estilo), sinTeclas(std::move(accion)),
              padre) {}

BotonDJ::BotonDJ(QString texto, Enlace<bool> activo, EstiloBoton estilo, AccionConTeclas accion,
                 QWidget* padre)
    : CaraBoton(std::move(texto), std::move(activo), std::move(estilo), padre),
      accion_(std::move(accion)) {}

void BotonDJ::ponerAccion(std::function<void()> accion) {
    accion_ = sinTeclas(std::move(accion));
}

void BotonDJ::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    apretando_ = armado_ = true;
    update();
}

void BotonDJ::mouseMoveEvent(QMouseEvent* e) {
    // apretando_ stays set while the pointer is outside, so coming back arms the button again.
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
        // A copy, since the action may call ponerAccion and so replace the function that is
        // running.
        auto accion = accion_;
        accion(e->modifiers());
        if (yo) refrescar();
    }
}

} // namespace tarvela
