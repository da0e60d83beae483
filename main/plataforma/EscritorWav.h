#pragma once

// One thread at a time (the recorder's queue).

#include "plataforma/EscritorSoloAudio.h"

#include <filesystem>

namespace tarvela {

// A WAV file of 24-bit little-endian stereo PCM at 44100 Hz. When the file cannot be finished
// (the disk filled up), closing still finishes its header over the samples that reached the
// disk, so the recording plays up to the failure.
class EscritorWav final : public EscritorSoloAudio {
public:
    explicit EscritorWav(const std::filesystem::path& ruta)
        : EscritorSoloAudio(ruta, "wav", "pcm_s24le", 0), ruta_(ruta) {}
    void cerrar() override;
    bool conservaLoEscrito() const override { return conservado_; }

private:
    std::filesystem::path ruta_;
    bool conservado_ = false;
};

// Finishes the header of a WAV file whose writing stopped early (the muxer leaves the sizes
// unknown until its end): the RIFF and data sizes become those of the whole frames on disk,
// and a partial last frame is cut off. False when the file is not a WAV it can make sense of
// (nothing is changed then).
bool terminarCabeceraWav(const std::filesystem::path& ruta);

} // namespace tarvela
