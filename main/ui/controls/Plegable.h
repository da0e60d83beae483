#pragma once

// Main thread.

namespace tarvela {

// A view that, short of height, lets its least needed parts go (Pliegues): the window asks it
// how low it can be, and how wide it must then be.
class Plegable {
public:
    virtual ~Plegable() = default;
    // The least height it can show itself in, with every part it may let go gone.
    virtual int altoPlegado() = 0;
    // The least width it needs at that height.
    virtual int anchoPara(int alto) = 0;
};

} // namespace tarvela
