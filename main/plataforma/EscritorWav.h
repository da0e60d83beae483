#pragma once

// One thread at a time (the recorder's queue).

#include "plataforma/EscritorSoloAudio.h"

namespace tarvela {

// A WAV file of 24-bit little-endian stereo PCM at 44100 Hz.
class EscritorWav final : public EscritorSoloAudio {
public:
    explicit EscritorWav(const std::filesystem::path& ruta)
        : EscritorSoloAudio(ruta, "wav", "pcm_s24le", 0) {}
};

} // namespace tarvela
