#pragma once

// One thread at a time (the recorder's queue).

#include "plataforma/EscritorSoloAudio.h"

namespace tarvela {

// An MPEG-4 audio file of stereo AAC at 44100 Hz and 256 kb/s, from FFmpeg's own AAC
// encoder. Written in fragments, so that an interruption keeps all but the last second;
// terminarIndice() makes the finished file an ordinary one.
class EscritorM4a final : public EscritorSoloAudio {
public:
    static constexpr int64_t bitRate = 256000;

    explicit EscritorM4a(const std::filesystem::path& ruta)
        : EscritorSoloAudio(ruta, "ipod", "aac", bitRate, true) {}
};

} // namespace tarvela
