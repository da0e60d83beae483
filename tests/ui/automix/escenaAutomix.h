#pragma once

// The scene of the Automix views' tests: the engine with two silent tracks of 100 s at 120
// BPM in its library ("Alba" and "Brisa"), the sampler's kits dropped and no key lock.

#include "automix/Automix.h"
#include "automix/soporteAutomix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"

namespace tarvela::pruebas {

struct EscenaAutomix {
    static constexpr double duracion = 100;
    // Where the mix out of a track of the scene starts with 16 beats: the bar at or before
    // 16 beats before its end.
    static constexpr double puntoMezcla = 92;

    EscenaAutomix() {
        sinKits(m);
        sinKeyLock(m);
        a = pistaMuda(m, "Alba", duracion, 120);
        b = pistaMuda(m, "Brisa", duracion, 120);
        m->biblioteca().ponerPistas({a, b});
    }

    Automix& am() const { return automixDe(m.motor()); }
    Deck& deck(int i) const { return m->deck(i); }

    // `pista` playing on the deck from `desde` seconds.
    Deck& tocar(int i, const Pista& pista, double desde = 0) {
        Deck& d = m.cargar(i, pista);
        d.buscar(desde);
        d.reproducir();
        return d;
    }

    MotorPrueba m;
    Pista a, b;
};

} // namespace tarvela::pruebas
