#pragma once

// Background threads only (deck loading, library analysis); never the render thread.
// Every function is a pure computation of its arguments.

#include <optional>
#include <string>
#include <utility>

namespace tarvela {

// Whole-track measures of a mono mix, and the notation of musical keys. A key is a tonic
// 0 = C … 11 = B (−1 = no key) and a minor flag.
class AnalisisMusical {
public:
    AnalisisMusical() = delete;

    // "C major", "f# minor"; absent unless the tonic is 0 … 11.
    static std::optional<std::string> nombre(int tonica, bool menor);
    // Camelot wheel code "1A" … "12B" (A minor, B major); absent unless the tonic is 0 … 11.
    static std::optional<std::string> camelot(int tonica, bool menor);
    // Semitones (−5 … +6) by which key `de` must be transposed to match key `a`, a major key
    // matching the relative major of a minor one and vice versa; 0 when either has no key.
    static int semitonosParaCasar(std::pair<int, bool> de, std::pair<int, bool> a);
};

} // namespace tarvela
