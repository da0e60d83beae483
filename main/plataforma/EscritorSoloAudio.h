#pragma once

// One thread at a time (the recorder's queue).

#include "plataforma/ContenedorFFmpeg.h"
#include "plataforma/EscritorAudio.h"
#include "plataforma/PistaAudioFFmpeg.h"

namespace tarvela {

// A file with one stereo audio stream: a muxer and an encoder. The writers of each
// audio-only container derive from it.
class EscritorSoloAudio : public EscritorAudio {
public:
    void escribir(const float* l, const float* r, int n) override { pista_.escribir(l, r, n); }
    void cerrar() override;

protected:
    EscritorSoloAudio(const std::filesystem::path& ruta, const char* formato,
                      const char* codificador, int64_t bitRate);

private:
    ContenedorFFmpeg contenedor_;
    PistaAudioFFmpeg pista_;
};

} // namespace tarvela
