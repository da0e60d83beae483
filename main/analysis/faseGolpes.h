#pragma once

// Any thread (analysis threads, the self-test on the main thread; never the render thread):
// pure functions, no shared state.

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tarvela {

class SenalMono;

// Where the onsets of a signal start against a beat grid, in beats after the grid's beats.
struct FaseGolpes {
    double fase = 0.0;    // −0.5 … 0.5
    bool delBajo = false; // found in the low band (the kick), else in the whole band
};

// The phase at which the onsets of the signal start, folded over the beat grid that
// `beatDe` gives (the fractional beat number at a time in seconds from the signal's start;
// `periodo` is its mean beat period in seconds): the low band's (kick) pulse when one
// stands out over the whole beat, else the whole band's, else of the pulses near the
// grid's own beats the strongest. The line goes where the attack starts, not where its
// energy peaks. No value when neither band shows a pulse.
std::optional<FaseGolpes> faseDeGolpes(const SenalMono& x, double sr,
                                       const std::function<double(double)>& beatDe, double periodo);

// The beats moved along their own grid onto the phase faseDeGolpes finds: each by at most
// half its beat. Unchanged with fewer than 8 beats or without a pulse.
std::vector<double> alinearConGolpes(std::span<const double> beats, const SenalMono& x, double sr);

} // namespace tarvela
