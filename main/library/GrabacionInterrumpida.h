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
        sinReparar,    // left as it was: its repair failed, or did not finish
        irrecuperable, // nothing in it plays
    };
    Estado estado = Estado::recuperando;
    double segundos = 0; // recuperada: what plays; sinReparar: what played, 0 when not known
    QString motivo;      // sinReparar, irrecuperable: why, to follow a colon

    bool operator==(const GrabacionInterrumpida&) const = default;
};

} // namespace tarvela
