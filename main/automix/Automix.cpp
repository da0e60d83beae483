#include "automix/Automix.h"

namespace tarvela {

Automix::Automix(Motor& motor) : motor_(motor) {}

void Automix::tick() {}

void Automix::pistaTermino(Deck&) {}

} // namespace tarvela
