#include "decks/Deck.h"

#include "decks/Motor.h"

namespace tarvela {

Deck::Deck(int id_)
    : id(id_), rt_(std::make_shared<DeckRT>(id_)),
      asignacion_(id_ % 2 == 0 ? AsignacionCrossfader::izquierda : AsignacionCrossfader::derecha) {}

Deck::~Deck() = default;

Motor* Deck::motor() const {
    return motor_;
}

void Deck::ponerMotor(Motor* m) {
    motor_ = m;
}

void Deck::tick(double) {}

void Deck::seguirMaster(Deck&) {}

void Deck::ponerRango(double v) {
    rango_ = v;
    emit cambio();
}

void Deck::aplicarMezcla() {}

void Deck::pausar(bool frenar) {
    DeckRT& r = *rt_;
    r.candado.con([&] { r.pausar(frenar); });
}

} // namespace tarvela
