#pragma once

// Main thread.

#include "decks/Motor.h"
#include "decks/Preferencias.h"
#include "ui/controls/Enlace.h"

#include <QPointer>

namespace tarvela {

// A binding to one field of the engine's preferences: reads it from Motor::prefs(), writes
// a copy of the whole record with that field changed (the engine stores and applies it),
// and hears every assignment of the preferences, whoever made it.
//   enlazarPreferencia(motor, &Preferencias::automixShuffle)
template <class T> Enlace<T> enlazarPreferencia(Motor& motor, T Preferencias::*campo) {
    QPointer<Motor> m(&motor);
    return Enlace<T>([m, campo] { return m ? m->prefs().*campo : T{}; },
                     [m, campo](T v) {
                         if (!m) return;
                         Preferencias p = m->prefs();
                         p.*campo = std::move(v);
                         m->ponerPrefs(std::move(p));
                     },
                     cambiosDe(&motor, &Motor::prefsCambiadas));
}

} // namespace tarvela
