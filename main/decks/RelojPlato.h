#pragma once

// Main thread.

namespace tarvela {

// A deck's playhead and output level for the views that redraw on every display frame: the
// deck's tick keeps them current, and changing them tells nobody, so that sixty updates a
// second cost no notifications.
struct RelojPlato {
    double posicion = 0; // seconds
    float nivel = 0;     // linear peak
};

} // namespace tarvela
