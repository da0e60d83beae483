#pragma once

// Any thread (analysis threads): pure functions, no shared state.

#include <span>

namespace tarvela {

// Global tempo of an onset envelope with frame rate fs: windowed autocorrelation (12 s
// windows every 3 s) scored over 55 … 200 BPM in steps of 0.05 and weighted by a log-normal
// prior around 110 BPM. 0 when the envelope is 8 s or shorter or shows no periodicity.
double estimarTempo(std::span<const float> e, double fs);

// Mean over the beats (times in seconds) of the largest envelope value within
// ±max(1, trunc(0.02·fs)) frames of each beat, at least 0; 0 for no beats.
float fuerzaMedia(std::span<const float> e, double fs, std::span<const double> beats);

// One term of fuerzaMedia: the strength at a single beat time.
float fuerzaEn(std::span<const float> e, double fs, double beat);

} // namespace tarvela
