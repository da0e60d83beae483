#pragma once

// Any thread: a plain value.

#include <QString>

namespace tarvela {

// A recording found at start that its program did not see end (a crash, a kill, a power
// cut), and what became of it.
struct GrabacionInterrumpida {
    enum class Estado {
        recuperando,   // being made whole in the background
        recuperada,    // whole up to the interruption
        irrecuperable, // nothing in it plays
    };
    Estado estado = Estado::recuperando;
    double segundos = 0; // recuperada: what plays
    QString motivo;      // irrecuperable: why, to follow a colon

    bool operator==(const GrabacionInterrumpida&) const = default;
};

} // namespace tarvela
