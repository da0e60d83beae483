/*
 * Builds the bindings through which a slot view reads and writes one effect slot of a deck or of
 * the master. Each holds its owner weakly: once that is destroyed, reading gives a default slot
 * and writing does nothing. The index is not checked, so it must be in range.
 */
#include "ui/decks/enlacesFX.h"

#include "decks/Deck.h"
#include "decks/Motor.h"

namespace tarvela {

Enlace<SlotFX> enlaceSlotFX(Deck& deck, int i) {
    QPointer<Deck> d(&deck);
    return Enlace<SlotFX>([d, i] { return d ? d->fx()[size_t(i)] : SlotFX{}; },
                          [d, i](SlotFX s) {
                              if (d) d->ponerSlotFX(i, s);
                          },
                          cambiosDe(&deck));
}

Enlace<SlotFX> enlaceFxMaster(Motor& motor, int i) {
    QPointer<Motor> m(&motor);
    return Enlace<SlotFX>([m, i] { return m ? m->fxMaster()[size_t(i)] : SlotFX{}; },
                          [m, i](SlotFX s) {
                              if (!m) return;
                              // A copy of the list, so the other slots are written back unchanged.
                              auto lista = m->fxMaster();
                              lista[size_t(i)] = std::move(s);
                              m->ponerFxMaster(lista);
                          },
                          cambiosDe(&motor));
}

} // namespace tarvela
