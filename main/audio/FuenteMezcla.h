#pragma once

// Render thread: render(). Any thread: the two accessors (each ring locks itself; the
// headphone output's thread reads anilloParaAuriculares(), the microphone's capture
// thread writes anilloParaMic()).

#include "audio/AnilloAudio.h"

namespace tarvela {

// What the output engines need of the mix: the render callback and the two rings that
// carry the headphone cue out of the render thread and the microphone into it. The
// real-time mixer implements it; tests use a generator of their own.
class FuenteMezcla {
public:
    // The largest block render() is ever asked for.
    static constexpr int maxFrames = 8192;

    virtual ~FuenteMezcla() = default;

    // Fills n frames (0 < n <= maxFrames) of both buffers. Allocates nothing.
    virtual void render(float* l, float* r, int n) = 0;
    // Capacity 44100 frames each.
    virtual AnilloAudio& anilloParaAuriculares() = 0;
    virtual AnilloAudio& anilloParaMic() = 0;
};

} // namespace tarvela
