#pragma once

// Render thread only: the microphone channel's echo memory belongs to the mixer's render
// side and is touched by no other thread.

#include <memory>

namespace tarvela {

// The microphone's feedback echo: a 2-second memory that always records the channel, even
// with the echo amount at 0, so that turning the echo up plays what was just said.
class EcoMic {
public:
    static constexpr int ecoTam = 88200;

    EcoMic();

    // Echo delay in frames for a time in seconds: truncated, at least 1, at most ecoTam - 1.
    static int retardo(double sr, double segundos);

    // Mixes n frames of microphone input (tL, tR) at `volumen` with its echo (`eco`, delay
    // d frames) into the master bus mL, mR.
    void mezclar(const float* tL, const float* tR, float* mL, float* mR, int n, float volumen,
                 float eco, int d);

private:
    std::unique_ptr<float[]> ecoL;
    std::unique_ptr<float[]> ecoR;
    int ecoPos = 0;
};

} // namespace tarvela
