#pragma once

// Main thread: reads a deck model.

#include "decks/SlotFX.h"
#include "decks/SlotVisual.h"
#include "video/EfectoVisual.h"

#include <array>
#include <optional>

namespace tarvela {

class Deck;

// What the video engine reads of a deck's effect slots.
//
// PLACEHOLDER: the deck's effect and visual slots (`fx`, `visuales`, `efectoAV`) are being
// added to the deck model; until they land these read as empty slots. Once they do, each
// returns the deck's own member.
std::array<SlotFX, 3> fxDe(const Deck& deck);
std::array<SlotVisual, 2> visualesDe(const Deck& deck);
std::optional<EfectoVisual> efectoAVDe(const Deck& deck);

// The amount of a deck's AV effect: the `mezcla` of the first switched-on audio slot named
// after the effect, 1 when none is.
double mezclaAV(const std::array<SlotFX, 3>& fx, EfectoVisual efecto);

} // namespace tarvela
