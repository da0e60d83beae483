/*
 * Gives empty effect slots for a deck and looks up an AV effect's mix by name.
 */
#include "video/SlotsPlato.h"

#include "decks/Deck.h"

namespace tarvela {

std::array<SlotFX, 3> fxDe(const Deck&) {
    return {};
}

std::array<SlotVisual, 2> visualesDe(const Deck&) {
    return {};
}

std::optional<EfectoVisual> efectoAVDe(const Deck&) {
    return std::nullopt;
}

double mezclaAV(const std::array<SlotFX, 3>& fx, EfectoVisual efecto) {
    const QString nombre = textoCrudo(efecto);
    // A switched-off match is passed over, so a later active one counts.
    for (const SlotFX& s : fx)
        if (s.nombre == nombre && s.activo) return s.mezcla;
    return 1.0;
}

} // namespace tarvela
