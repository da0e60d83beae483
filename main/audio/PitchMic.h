#pragma once

// Main thread: construction. Render thread: render(), from the mixer's render call; the
// unit calls back into the ring on the same thread. Nothing here allocates after
// construction.

#include "audio/AnilloAudio.h"
#include "plataforma/UnidadTimePitch.h"

#include <memory>

namespace tarvela {

// The microphone's pitch shifter: a time-pitch unit that pulls its input from the
// microphone ring. Without a working unit the microphone passes unshifted.
class PitchMic {
public:
    explicit PitchMic(AnilloAudio& anillo);

    // Fills n frames with the microphone input shifted by `semitonos`.
    void render(float* l, float* r, int n, double semitonos);

    bool tieneUnidad() const { return au != nullptr; }

private:
    static void entradaPitchMic(void* contexto, float* l, float* r, int n);

    AnilloAudio& anillo;
    std::unique_ptr<UnidadTimePitch> au;
};

} // namespace tarvela
