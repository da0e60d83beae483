/*
 * Tells the action when a hold begins and when it ends, by a release, by an event after which no
 * release may come, or by destruction. sujecion_ keeps the hold, and the result of terminar
 * decides whether the action hears the end.
 */
#include "ui/controls/BotonMantener.h"

#include <QMouseEvent>
#include <QPointer>

namespace tarvela {

namespace {

BotonMantener::AccionConTeclas sinTeclas(std::function<void(bool)> accion) {
    // Left empty rather than wrapped, so that the test in llamar skips it.
    if (!accion) return {};
    return [accion = std::move(accion)](bool presionado, Qt::KeyboardModifiers) {
        accion(presionado);
    };
}

} // namespace

BotonMantener::BotonMantener(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                             std::function<void(bool)> accion, QWidget* padre)
    : BotonMantener(std::move(texto), std::move(activo), std::move(estilo),
                    sinTeclas(std::move(accion)), padre) {}

BotonMantener::BotonMantener(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                             AccionConTeclas accion, QWidget* padre)
    : CaraBoton(std::move(texto), std::move(activo), std::move(estilo), padre),
      accion_(std::move(accion)) {}

void BotonMantener::ponerAccion(std::function<void(bool)> accion) {
    accion_ = sinTeclas(std::move(accion));
}

BotonMantener::~BotonMantener() {
    // A child deleted with its panel gets no hide first.
    if (sujecion_.terminar()) llamar(false);
}

void BotonMantener::llamar(bool presionado, Qt::KeyboardModifiers teclas) {
    // A copy: the action may replace itself or delete the button.
    if (auto accion = accion_) accion(presionado, teclas);
}

void BotonMantener::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    if (!sujecion_.empezar()) return;
    // Asked for before the action, which may delete the button; nothing of it is touched
    // afterwards.
    update();
    llamar(true, e->modifiers());
}

void BotonMantener::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    soltar(e->modifiers());
}

bool BotonMantener::event(QEvent* e) {
    // A disabled button gets no release, a hidden one may never get it.
    if (Sujecion::sinSuelta(*this, *e)) soltar();
    return CaraBoton::event(e);
}

void BotonMantener::soltar(Qt::KeyboardModifiers teclas) {
    // Lets soltar be called again without harm: a release that follows a hide finds no hold and
    // does nothing.
    if (!pulsado()) return;
    // The hold ends before the action runs, so an action that hides the button doesn't end it a
    // second time.
    const bool avisar = sujecion_.terminar();
    QPointer<BotonMantener> yo(this);
    if (avisar) llamar(false, teclas);
    if (yo) update();
}

} // namespace tarvela
