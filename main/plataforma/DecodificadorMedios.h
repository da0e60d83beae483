#pragma once

// Background queues only; never the render thread (reads and decodes files).

#include "audio/Fallo.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tarvela {

// One media file opened for reading: what it holds (audio, video, duration, tags) and
// its first audio stream decoded to interleaved stereo signed 16-bit frames at 44100 Hz.
// Any format FFmpeg reads; cover art is neither audio nor video. Encoder priming and
// padding are trimmed, so the decoded length matches the stream's duration.
class DecodificadorMedios {
public:
    // The rate of the frames it gives.
    static constexpr int frecuencia = 44100;

    // Throws Fallo("No se pudo leer el audio", TipoFallo::noEsAudio) when the file cannot be
    // opened, is not a media file or its audio claims a rate or channel count no real audio
    // has (1 kHz to 768 kHz, 1 to 64 channels), and falloSinAudio() when it is empty.
    explicit DecodificadorMedios(const std::filesystem::path& archivo);
    ~DecodificadorMedios();
    DecodificadorMedios(const DecodificadorMedios&) = delete;
    DecodificadorMedios& operator=(const DecodificadorMedios&) = delete;

    bool tieneAudio() const;
    bool tieneVideo() const;
    // Seconds; 0 when the file does not say.
    double duracion() const;
    // A tag of the file ("title", "artist", "album", "genre"...), empty when absent.
    std::string etiqueta(const char* nombre) const;

    // Fills `destino` with up to `maxFrames` frames (2 samples each) of the first audio
    // stream and returns how many it wrote; 0 means the end. The first call throws
    // falloSinAudio() for a file without audio and the noEsAudio failure when its decoder
    // cannot start; a failure while decoding throws Fallo("Error al convertir",
    // TipoFallo::audioDanado). Packets the decoder refuses, whatever its reason (a partial
    // frame at the end of an interrupted copy, a corrupt stretch), are skipped as damage;
    // only a stream of which nothing at all decodes fails.
    size_t leerAudio(int16_t* destino, size_t maxFrames);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// The failure of a file that holds no audio, as the decoder throws it; its readers that find
// the same throw it too.
Fallo falloSinAudio();

} // namespace tarvela
