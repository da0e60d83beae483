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
    // Each block reaches the file before the call returns (as far as the container has
    // written it out), so that a killed process loses only the blocks not yet given.
    void escribir(const float* l, const float* r, int n) override;
    void cerrar() override;
    void terminarIndice() override { contenedor_.terminarIndice(); }

protected:
    EscritorSoloAudio(const std::filesystem::path& ruta, const char* formato,
                      const char* codificador, int64_t bitRate, bool enFragmentos = false);

private:
    ContenedorFFmpeg contenedor_;
    PistaAudioFFmpeg pista_;
};

} // namespace tarvela
