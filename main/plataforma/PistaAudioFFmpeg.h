#pragma once

// One thread at a time.

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace tarvela {

class ContenedorFFmpeg;

// One stereo 44100 Hz audio stream of a container, encoded with one of FFmpeg's encoders.
// Frames are gathered into the encoder's frame size; the last frame may be shorter.
class PistaAudioFFmpeg {
public:
    // Add it before the container's abrir(). bitRate 0 leaves the encoder's own choice.
    PistaAudioFFmpeg(ContenedorFFmpeg& contenedor, const char* codificador, int64_t bitRate);
    ~PistaAudioFFmpeg();
    PistaAudioFFmpeg(const PistaAudioFFmpeg&) = delete;
    PistaAudioFFmpeg& operator=(const PistaAudioFFmpeg&) = delete;

    void escribir(const float* l, const float* r, int n);
    // Encodes the incomplete last frame and drains the encoder. Before the container's
    // cerrar().
    void terminar();

private:
    void preparar(const char* codificador, int64_t bitRate);
    void liberar();
    void prepararFrame();
    void codificar(AVFrame* frame);

    ContenedorFFmpeg& contenedor_;
    AVCodecContext* cod_ = nullptr;
    AVStream* flujo_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* paquete_ = nullptr;
    int tamFrame_ = 1024;
    int lleno_ = 0;
    int64_t pts_ = 0;
    bool terminada_ = false;
};

} // namespace tarvela
