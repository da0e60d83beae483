#pragma once

// Any thread (analysis threads): pure functions; tempoYBeats reads the environment.

#include "analysis/Golpes.h"

#include <span>
#include <vector>

namespace tarvela {

struct TempoYBeats {
    double bpm = 0.0;          // 0 means no tempo
    std::vector<double> beats; // seconds, ascending; empty when bpm is 0
};

// Tempo and beats of a track from its envelopes: a first estimate, beat tracking, a check
// of half and double tempo against the bass, and the shift by the envelopes' latency.
// With "DEPURAR_TEMPO" in the environment, prints the measures behind the half/double
// decision on standard output.
TempoYBeats tempoYBeats(const Golpes& g);

// Dynamic-programming beat tracker: beat times in seconds (frame times, without any latency
// shift), ascending; empty when bpm is not above 0 or the envelope has 100 frames or fewer.
std::vector<double> rastrearBeats(std::span<const float> e, double fs, double bpm);

} // namespace tarvela
