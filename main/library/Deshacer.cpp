/*
 * Keeps undo and redo as two stacks and runs an action by taking it off one while its reverse is
 * gathered on the other. During that run estado_ tells registrar to add handlers to the reverse
 * action instead of opening a new one. Each change that takes effect ends by emitting cambio.
 */
#include "library/Deshacer.h"

namespace tarvela {

void Deshacer::registrar(Manejador manejador) {
    switch (estado_) {
    case Estado::normal:
        rehechos_.clear();
        deshechos_.push_back({QString(), {std::move(manejador)}});
        ultima_ = &deshechos_;
        break;
    case Estado::deshaciendo:
    case Estado::rehaciendo: {
        std::vector<Accion>& destino = estado_ == Estado::deshaciendo ? rehechos_ : deshechos_;
        destino.back().manejadores.push_back(std::move(manejador));
        abierta_ = true;
        ultima_ = &destino;
        break;
    }
    }
    emit cambio();
}

void Deshacer::ponerNombreAccion(const QString& nombre) {
    if (!ultima_ || ultima_->empty()) return;
    ultima_->back().nombre = nombre;
    emit cambio();
}

QString Deshacer::nombreDeshacer() const {
    return deshechos_.empty() ? QString() : deshechos_.back().nombre;
}

QString Deshacer::nombreRehacer() const {
    return rehechos_.empty() ? QString() : rehechos_.back().nombre;
}

void Deshacer::deshacer() {
    // An undo requested from inside a running handler is ignored, since estado_ is not normal
    // then.
    if (estado_ == Estado::normal && puedeDeshacer())
        ejecutar(deshechos_, rehechos_, Estado::deshaciendo);
}

void Deshacer::rehacer() {
    if (estado_ == Estado::normal && puedeRehacer())
        ejecutar(rehechos_, deshechos_, Estado::rehaciendo);
}

void Deshacer::ejecutar(std::vector<Accion>& origen, std::vector<Accion>& destino, Estado estado) {
    Accion accion = std::move(origen.back());
    origen.pop_back();
    // The reverse action takes the name of the one it reverses; it is kept only if a
    // handler registers into it.
    destino.push_back({accion.nombre, {}});
    estado_ = estado;
    abierta_ = false;
    ultima_ = &destino;
    // Later changes are reversed before the earlier ones they may rest on: handlers registered as
    // 1, 2, 3 run as 3, 2, 1.
    for (auto it = accion.manejadores.rbegin(); it != accion.manejadores.rend(); ++it)
        (*it)();
    estado_ = Estado::normal;
    // Without this, an action with no handlers would stay on the stack and be offered to the user.
    if (!abierta_) destino.pop_back();
    ultima_ = nullptr;
    emit cambio();
}

void Deshacer::limpiar() {
    deshechos_.clear();
    rehechos_.clear();
    ultima_ = nullptr;
    emit cambio();
}

} // namespace tarvela
