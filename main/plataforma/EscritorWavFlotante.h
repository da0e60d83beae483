#pragma once

// One thread at a time.

#include "plataforma/EscritorSoloAudio.h"

namespace tarvela {

// A WAV file of 32-bit float stereo samples at 44100 Hz: every sample is kept exactly.
class EscritorWavFlotante final : public EscritorSoloAudio {
public:
    explicit EscritorWavFlotante(const std::filesystem::path& ruta)
        : EscritorSoloAudio(ruta, "wav", "pcm_f32le", 0) {}
};

} // namespace tarvela
