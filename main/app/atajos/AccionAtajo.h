#pragma once

// Main thread: ejecutar acts on the engine.

#include "app/atajos/Atajo.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvela {

class Motor;

// One keyboard action of the program.
struct AccionAtajo {
    // Stable: the key under which the user's combination is stored ("p0.play", "m.cortar").
    QString id;
    // The editor's heading: "Plato 1", "Plato 2", "Mezclador", "Biblioteca", "Sampler",
    // "General".
    QString grupo;
    QString nombre;
    // The built-in combination.
    std::optional<Atajo> porDefecto;
    // A hold action runs with true when its key goes down and with false when it comes up;
    // any other runs on key down only, with true.
    bool mantener = false;
    std::function<void(Motor&, bool presionado)> ejecutar;
};

} // namespace tarvela
