#pragma once

// Any thread (analysis threads, never the render thread): pure functions, no shared state.

#include <array>
#include <span>
#include <vector>

namespace tarvela {

class SenalMono;

// Onset-strength envelopes of a track: the mean decibel rise per band from one analysis
// frame to the next, over four groups of 64 mel bands. Frame k starts at input sample 512·k.
struct Golpes {
    std::vector<float> todo;  // all 64 bands
    std::vector<float> bajo;  // bands centred below 2000 Hz
    std::vector<float> bombo; // bands centred below 150 Hz (kick drum)
    std::vector<float> caja;  // bands centred strictly between 1500 and 5000 Hz (snare)
    double fs = 0.0;          // frames per second: sample rate / 512
    double desfase = 0.0;     // seconds from a frame's time to the audible onset

    // The delay between the start of a frame and the onset it reports, measured on the
    // frame length and hop used here.
    static constexpr double desfaseCalibrado = 0.0785;
};

// Edges of the 64 triangular mel bands (30 Hz … 11000 Hz): band b rises from edge b to its
// centre, edge b + 1, and falls to edge b + 2.
std::array<double, 66> bordesBandasGolpes();

// Never fails: too short an input (6143 samples or fewer) gives empty envelopes.
Golpes envolventeGolpes(const SenalMono& mono, double sr);
Golpes envolventeGolpes(std::span<const float> mono, double sr);

} // namespace tarvela
