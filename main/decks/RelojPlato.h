#pragma once

// Main thread.

namespace tarvela {

// A deck's playhead and output level for the views that redraw on every display frame: the
// deck's tick keeps them current. A change is not published with the deck's other members
// (sixty a second would make every control bound to the deck read it again): only the
// deck's relojMovido() tells it, to the views that draw these two.
struct RelojPlato {
    double posicion = 0; // seconds
    float nivel = 0;     // linear peak
};

} // namespace tarvela
