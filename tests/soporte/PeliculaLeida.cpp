/*
 * Opens a movie with FFmpeg, notes its stream parameters, then reads the packets in one pass.
 * Video packets give their times and go to the decoder, whose pictures centro() reduces to one
 * pixel. Times follow packet order and pixels follow decoder output order, so with reordered
 * pictures equal indices need not match.
 */
#include "soporte/PeliculaLeida.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <vector>

namespace tarvela::pruebas {

namespace {

// The centre pixel of a decoded picture, converted with the colour space it declares.
std::array<int, 3> centro(const AVFrame* f) {
    // Source and target sizes are equal, so this changes the pixel format without scaling.
    SwsContext* s =
        sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                       AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    const int* coef = sws_getCoefficients(f->colorspace);
    const int rango = f->color_range == AVCOL_RANGE_JPEG;
    // The target is full range; brightness 0 and 1 << 16 (1.0 in fixed point) for contrast and
    // saturation leave the picture unadjusted.
    sws_setColorspaceDetails(s, coef, rango, coef, 1, 0, 1 << 16, 1 << 16);
    std::vector<uint8_t> bgra(size_t(4) * f->width * f->height);
    uint8_t* destino[4] = {bgra.data(), nullptr, nullptr, nullptr};
    const int pasos[4] = {4 * f->width, 0, 0, 0};
    sws_scale(s, f->data, f->linesize, 0, f->height, destino, pasos);
    sws_freeContext(s);
    // In a 640 x 360 picture this is row 180, column 320: byte 462080.
    const uint8_t* p = &bgra[4 * (size_t(f->height / 2) * f->width + f->width / 2)];
    return {p[0], p[1], p[2]};
}

} // namespace

PeliculaLeida leerPelicula(const std::filesystem::path& ruta) {
    PeliculaLeida r;
    AVFormatContext* f = nullptr;
    // On failure FFmpeg leaves f null, so the early return has nothing to close.
    if (avformat_open_input(&f, ruta.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "no se abre " << ruta;
        return r;
    }
    avformat_find_stream_info(f, nullptr);
    r.contenedor = f->iformat->name;
    // FFmpeg counts this in microseconds: 2500000 is 2.5 s.
    r.duracion = double(f->duration) / AV_TIME_BASE;
    int video = -1;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVCodecParameters* p = f->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            // With several video streams the last one is kept.
            video = int(i);
            r.codecVideo = avcodec_get_name(p->codec_id);
            r.fps = f->streams[i]->avg_frame_rate;
            r.ancho = p->width;
            r.alto = p->height;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            r.codecAudio = avcodec_get_name(p->codec_id);
            r.frecuencia = p->sample_rate;
            r.canales = p->ch_layout.nb_channels;
        }
    }
    AVCodecContext* dec = nullptr;
    if (video >= 0) {
        const AVCodecParameters* p = f->streams[video]->codecpar;
        dec = avcodec_alloc_context3(avcodec_find_decoder(p->codec_id));
        avcodec_parameters_to_context(dec, p);
        if (avcodec_open2(dec, dec->codec, nullptr) < 0) ADD_FAILURE() << "sin decodificador";
    }
    AVFrame* cuadro = av_frame_alloc();
    const auto decodificar = [&](const AVPacket* paquete) {
        if (avcodec_send_packet(dec, paquete) < 0) return;
        // One packet may yield no picture or several, so this reads until the decoder has no more.
        while (avcodec_receive_frame(dec, cuadro) >= 0)
            r.centros.push_back(centro(cuadro));
    };
    AVPacket* k = av_packet_alloc();
    while (av_read_frame(f, k) >= 0) {
        if (k->stream_index == video) {
            // Copied, because the packet's data is released at the end of the round.
            if (r.primerPaquete.empty())
                r.primerPaquete.assign(reinterpret_cast<const char*>(k->data), k->size);
            // A pts of 512 in a 1/15360 time base is 0.033 s.
            r.tiemposVideo.push_back(double(k->pts) * av_q2d(f->streams[video]->time_base));
            decodificar(k);
        }
        av_packet_unref(k);
    }
    // A null packet makes the decoder hand over the pictures it still holds.
    if (dec) decodificar(nullptr);
    av_packet_free(&k);
    av_frame_free(&cuadro);
    avcodec_free_context(&dec);
    avformat_close_input(&f);
    return r;
}

} // namespace tarvela::pruebas
