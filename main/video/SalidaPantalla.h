#pragma once

// Main thread.

namespace tarvela {

// The projector output: whether its full-screen window exists. The window sets `abierta`
// when it is created and clears it when it closes; the video engine reads it every tick to
// know whether frames are needed.
class SalidaPantalla {
public:
    // The one instance of the program.
    static SalidaPantalla& compartida();

    bool abierta() const { return abierta_; }
    void ponerAbierta(bool v) { abierta_ = v; }

private:
    bool abierta_ = false;
};

} // namespace tarvela
