#pragma once

// Render thread: sumar(), under the mixer's candado. Main thread (the sampler): every field
// and instalar(), inside the mixer's candado.con.

#include <vector>

namespace tarvela {

// One sampler pad as the render thread plays it.
struct PadRT {
    std::vector<float> muestras; // interleaved stereo: left, right, left, right...
    int posicion = -1;           // next frame to play; -1 = idle
    float volumen = 1;
    bool mantener = false; // copied from the sampler's pad settings; the mixer ignores it

    // Puts a new sound in place and stops the pad. Returns the previous sound, so that the
    // caller frees it after leaving the lock.
    std::vector<float> instalar(std::vector<float> nuevas, float vol, bool mant);

    // Adds up to n frames of the pad, scaled by its level and the sampler's, into l and r.
    // A pad that has played its last frame becomes idle at its next frame.
    void sumar(float* l, float* r, int n, float samplerVolumen);
};

} // namespace tarvela
