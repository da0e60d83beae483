#pragma once

// Main thread: a plain value.

#include "video/EfectoVisual.h"

#include <optional>

namespace tarvela {

// What the user put into a video effect slot.
struct SlotVisual {
    // None = empty slot.
    std::optional<EfectoVisual> efecto;
    bool activo = false;
    double cantidad = 1.0;  // strength
    double parametro = 0.5; // the effect's main control

    bool operator==(const SlotVisual&) const = default;
};

} // namespace tarvela
