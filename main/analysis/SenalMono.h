#pragma once

// Any thread (analysis threads, never the render thread): a read-only view, so several
// threads may read one signal at once. The samples it views must outlive it.

#include <cstdint>
#include <span>

namespace tarvela {

class FuentePCM;

// A mono signal read in pieces: 32-bit samples (±1) as they are, or the interleaved 16-bit
// stereo frames of a decoded track mixed on the fly to (left + right) / 65536, so that the
// analysis of a long track never holds a whole-track copy.
class SenalMono {
public:
    explicit SenalMono(std::span<const float> muestras);
    SenalMono(const int16_t* estereo, int64_t frames);
    explicit SenalMono(const FuentePCM& pista);

    int64_t size() const { return n_; }

    // Samples [desde, desde + cuantos), which must lie within the signal: a pointer into the
    // 32-bit samples themselves, or into `destino` (room for `cuantos`) where the stereo
    // frames were mixed.
    const float* leer(int64_t desde, int64_t cuantos, float* destino) const;

private:
    const float* muestras_ = nullptr;
    const int16_t* estereo_ = nullptr;
    int64_t n_ = 0;
};

} // namespace tarvela
