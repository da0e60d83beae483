#pragma once

// Render thread only: the smoothed master volume, the limiter's gain and delay line belong
// to the mixer's render side and are touched by no other thread.

#include "audio/Suave.h"

namespace tarvela {

// The end of the master chain: smoothed master volume, look-ahead limiter, clip to [-1, 1]
// and block peak, in place on the master bus.
class EtapaMaestra {
public:
    static constexpr int retardoLim = 64;

    // Returns the block peak after the clip; `reduccion` receives the largest gain reduction
    // (1 - gain) of the block, 0 with the limiter off.
    float procesar(float* l, float* r, int n, float maestro, bool limitador, float& reduccion);

private:
    Suave gMaestro{0.9f, 15, 44100};
    float limGan = 1;
    float limL[retardoLim] = {};
    float limR[retardoLim] = {};
    int limPos = 0;
};

} // namespace tarvela
