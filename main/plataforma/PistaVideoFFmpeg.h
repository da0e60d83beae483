#pragma once

// One thread at a time (the movie writer's queue).

#include "plataforma/ImagenBGRA.h"

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace tarvela {

class ContenedorFFmpeg;

// One H.264 video stream of a container: libx264 (preset ultrafast with the deblocking
// filter, tune zerolatency) at an average bit rate, 4:2:0 in BT.709 video range, converted
// from premultiplied BGRA pictures by libswscale. Timestamps are ticks of 1/600 s.
class PistaVideoFFmpeg {
public:
    static constexpr int ticksPorSegundo = 600;

    // Add it before the container's abrir(). `cuadrosPorSegundo` is the nominal rate the
    // bit rate is spread over; the timestamps decide when each picture shows. `hilos`: the
    // encoder's threads (0: as many as it likes). Throws Fallo, also when FFmpeg was built
    // without libx264.
    PistaVideoFFmpeg(ContenedorFFmpeg& contenedor, int ancho, int alto, int64_t bitRate,
                     int cuadrosPorSegundo, int hilos);
    ~PistaVideoFFmpeg();
    PistaVideoFFmpeg(const PistaVideoFFmpeg&) = delete;
    PistaVideoFFmpeg& operator=(const PistaVideoFFmpeg&) = delete;

    // Encodes a picture of any size (scaled to the stream's) shown from tick `pts` on;
    // ticks must grow from one picture to the next.
    void escribir(const ImagenBGRA& imagen, int64_t pts);
    // Drains the encoder. Before the container's cerrar().
    void terminar();

private:
    void preparar(int ancho, int alto, int64_t bitRate, int cuadrosPorSegundo, int hilos);
    void liberar();
    void codificar(AVFrame* frame);

    ContenedorFFmpeg& contenedor_;
    AVCodecContext* cod_ = nullptr;
    AVStream* flujo_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* paquete_ = nullptr;
    SwsContext* escala_ = nullptr;
    bool terminada_ = false;
};

} // namespace tarvela
