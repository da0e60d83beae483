#pragma once

// Main thread.

namespace tarvela {

class Deck;

// What the engine asks of the automatic mixer attached to it (Automix, which sits above the
// engine and drives its decks): a step every engine tick, the end of a deck's track, and the
// timed transitions that also serve the mixer's arrows.
class ConductorMezcla {
public:
    virtual ~ConductorMezcla() = default;

    virtual void tick() = 0;
    // The deck's track played to its end.
    virtual void pistaTermino(Deck& deck) = 0;
    // Seconds a transition out of the deck (none: of no deck) would last.
    virtual double duracionTransicion(const Deck* deck) const = 0;
    // Starts a transition from the playing deck to the loaded one; manual: the mixer's
    // arrows asked for it.
    virtual void transicionar(Deck& saliente, Deck& entrante, bool manual) = 0;
};

} // namespace tarvela
