#pragma once

// Any thread (analysis threads, the self-test on the main thread; never the render thread):
// pure functions, no shared state.

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tarvela {

class SenalMono;

// Where the main kick of the signal starts (LecturaGolpes), in beats after the beats of the
// grid that `beatDe` gives (the fractional beat number at a time in seconds from the
// signal's start; `periodo` is its mean beat period in seconds), −0.5 … 0.5; on a track
// without kicks, its strongest attack. No value when the signal holds no attack.
std::optional<double> faseDeGolpes(const SenalMono& x, double sr,
                                   const std::function<double(double)>& beatDe, double periodo);

// The beats of a tracker (ascending, seconds) moved onto the kicks' attacks, stretch by
// stretch. Where the beats keep one tempo, even across jumps of their phase, they are read
// against one straight line, else against their own grid. The track is read in windows of
// eight beats; the stretches are the runs of windows whose kicks keep one phase
// (TramosGolpes), each placed on its kicks as a whole, its tempo from the kick of each of
// its windows; beats before, between and after the stretches follow the nearest one's line,
// so that an intro without kicks continues the grid of the part with them. The beats come
// out as the reference's beats at those phases, over the span of the given ones: continuous,
// each from the next at least half a beat and at most one and a half. Unchanged with fewer
// than 8 beats, beats out of order or far outside the signal, or without a stretch of kicks
// or other attacks.
std::vector<double> alinearConGolpes(std::span<const double> beats, const SenalMono& x, double sr);

} // namespace tarvela
