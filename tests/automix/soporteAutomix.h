#pragma once

// Helpers shared by the Automix tests: silent tracks of any length with a straight beat grid
// of a known tempo (and key), and the engine harness stepped with its jobs run.

#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/soportePlatos.h"
#include "library/Biblioteca.h"
#include "soporte/FuentePrueba.h"
#include "soporte/MotorPrueba.h"

#include <QFile>

#include <cmath>
#include <string>

namespace tarvela::pruebas {

// A silent track `segundos` long in a sparse file of its own name, titled by that name; the
// loads of its file take a straight grid of `bpm` from beat 0, in A minor.
inline Pista pistaMuda(MotorPrueba& m, const std::string& nombre, double segundos, double bpm) {
    const auto archivo =
        archivoSilencio("automix-" + nombre, static_cast<int64_t>(std::lround(segundos * 44100)));
    Pista p = pistaDe(archivo, segundos);
    p.titulo = QString::fromStdString(nombre);
    Analisis a = analisisRecto(bpm, 0, segundos);
    a.tonica = 9;
    a.menor = true;
    a.confianzaTono = 0.5;
    m.analisisDe[std::filesystem::path(QFile::encodeName(p.ruta).toStdString())] = a;
    return p;
}

// Steps of 1/60 s, each followed by every job it sent (loads run to their end).
inline void correr(MotorPrueba& m, int pasos) {
    for (int i = 0; i < pasos; ++i) {
        m.paso();
        m.ejecutarTrabajos();
    }
}

// The preferences with one change.
template <class F> void conPrefs(MotorPrueba& m, F cambio) {
    Preferencias p = m->prefs();
    cambio(p);
    m->ponerPrefs(p);
}

// Decks 0 and 1 without key lock: the tests look at positions and tempos, not at the sound,
// and the time-pitch unit costs most of a render with a pitch.
inline void sinKeyLock(MotorPrueba& m) {
    m->deck(0).ponerKeyLock(false);
    m->deck(1).ponerKeyLock(false);
}

} // namespace tarvela::pruebas
