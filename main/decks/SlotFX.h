#pragma once

// Main thread: a plain value.

#include <QString>

#include <optional>

namespace tarvela {

// What the user put into an audio effect slot: the owner turns it into an effect object
// and copies the amounts into it.
struct SlotFX {
    // The catalogue name of the effect; none = empty slot.
    std::optional<QString> nombre;
    bool activo = false;
    double mezcla = 0.6;    // dry/wet
    double parametro = 0.5; // the effect's main control

    bool operator==(const SlotFX&) const = default;
};

} // namespace tarvela
