#pragma once

// Main thread.

#include "decks/SlotFX.h"
#include "ui/controls/Enlace.h"

namespace tarvela {

class Deck;
class Motor;

// A slot view bound to element i of a published list of slots: it reads that element and
// writes back the whole list with only that element replaced, which applies it.
//
// Slot i (0 … 2) of the deck's effect chain.
Enlace<SlotFX> enlaceSlotFX(Deck& deck, int i);
// Master effect slot i (0 … 1).
Enlace<SlotFX> enlaceFxMaster(Motor& motor, int i);

// How to hear the changes a binding hears, for a binding derived from it.
template <class T> Observador oyenteDe(const Enlace<T>& e) {
    return [e](QObject* receptor, std::function<void()> alCambiar) {
        return e.seguir(receptor, std::move(alCambiar));
    };
}

// A field of the slot (or any record) a binding reaches, bound on its own: writing it writes
// the whole record with that field changed.
template <class S, class T> Enlace<T> campoDe(const Enlace<S>& slot, T S::*campo) {
    return Enlace<T>([slot, campo] { return slot.leer().*campo; },
                     [slot, campo](T v) {
                         S s = slot.leer();
                         s.*campo = std::move(v);
                         slot.escribir(s);
                     },
                     oyenteDe(slot));
}

} // namespace tarvela
