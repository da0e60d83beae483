#include "plataforma/PistaVideoFFmpeg.h"

#include "audio/Fallo.h"
#include "plataforma/ContenedorFFmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace tarvela {

PistaVideoFFmpeg::PistaVideoFFmpeg(ContenedorFFmpeg& contenedor, int ancho, int alto,
                                   int64_t bitRate, int cuadrosPorSegundo, int hilos)
    : contenedor_(contenedor) {
    try {
        preparar(ancho, alto, bitRate, cuadrosPorSegundo, hilos);
    } catch (...) {
        liberar();
        throw;
    }
}

PistaVideoFFmpeg::~PistaVideoFFmpeg() {
    liberar();
}

void PistaVideoFFmpeg::liberar() {
    sws_freeContext(escala_);
    escala_ = nullptr;
    av_packet_free(&paquete_);
    av_frame_free(&frame_);
    avcodec_free_context(&cod_);
}

void PistaVideoFFmpeg::preparar(int ancho, int alto, int64_t bitRate, int cuadrosPorSegundo,
                                int hilos) {
    const auto falla = [](const std::string& que) {
        throw Fallo("No se pudo preparar el codificador de video: " + que);
    };
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw Fallo("Falta el codificador H.264 (libx264) de FFmpeg");
    // 4:2:0 wants even sizes.
    ancho &= ~1;
    alto &= ~1;
    if (ancho <= 0 || alto <= 0) falla("tamaño no válido");
    cod_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    paquete_ = av_packet_alloc();
    if (!cod_ || !frame_ || !paquete_) falla("sin memoria");
    cod_->width = ancho;
    cod_->height = alto;
    cod_->pix_fmt = AV_PIX_FMT_YUV420P;
    cod_->time_base = AVRational{1, ticksPorSegundo};
    cod_->framerate = AVRational{cuadrosPorSegundo, 1};
    cod_->bit_rate = bitRate;
    cod_->color_primaries = AVCOL_PRI_BT709;
    cod_->color_trc = AVCOL_TRC_BT709;
    cod_->colorspace = AVCOL_SPC_BT709;
    cod_->color_range = AVCOL_RANGE_MPEG;
    cod_->thread_count = hilos;
    // The fastest preset with the deblocking filter back on. At these bit rates (about 0.3
    // bits a pixel) its pictures are within half a decibel of "superfast" and at half the
    // CPU; the filter costs next to nothing and keeps blocks from showing where a picture
    // is hard to code.
    av_opt_set(cod_->priv_data, "preset", "ultrafast", 0);
    av_opt_set(cod_->priv_data, "tune", "zerolatency", 0);
    av_opt_set(cod_->priv_data, "deblock", "0:0", 0);
    AVFormatContext* ctx = contenedor_.contexto();
    if (ctx->oformat->flags & AVFMT_GLOBALHEADER) cod_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int e = avcodec_open2(cod_, codec, nullptr);
    if (e < 0) falla(textoErrorFFmpeg(e));
    flujo_ = avformat_new_stream(ctx, nullptr);
    if (!flujo_) falla("sin memoria");
    flujo_->time_base = cod_->time_base;
    flujo_->avg_frame_rate = cod_->framerate;
    e = avcodec_parameters_from_context(flujo_->codecpar, cod_);
    if (e < 0) falla(textoErrorFFmpeg(e));
    frame_->format = cod_->pix_fmt;
    frame_->width = ancho;
    frame_->height = alto;
    frame_->color_primaries = cod_->color_primaries;
    frame_->color_trc = cod_->color_trc;
    frame_->colorspace = cod_->colorspace;
    frame_->color_range = cod_->color_range;
    e = av_frame_get_buffer(frame_, 0);
    if (e < 0) falla(textoErrorFFmpeg(e));
}

void PistaVideoFFmpeg::escribir(const ImagenBGRA& imagen, int64_t pts) {
    // The encoder may still hold the previous picture's planes.
    int e = av_frame_make_writable(frame_);
    if (e < 0) throw Fallo("No se pudo codificar el video: " + textoErrorFFmpeg(e));
    // The colour is taken at every pixel and then filtered down to the 4:2:0 grid: better
    // colour edges than averaging pairs of pixels, and libswscale's faster path.
    escala_ = sws_getCachedContext(escala_, imagen.ancho, imagen.alto, AV_PIX_FMT_BGRA, cod_->width,
                                   cod_->height, AV_PIX_FMT_YUV420P,
                                   SWS_BILINEAR | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
    if (!escala_) throw Fallo("No se pudo convertir la imagen del video");
    // Premultiplied pixels read as opaque ones are the picture over black, which is what a
    // movie without alpha shows. Into BT.709 at video range (a context made anew starts
    // from other tables; an unchanged one returns at once).
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(escala_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    const uint8_t* origen[4] = {imagen.datos, nullptr, nullptr, nullptr};
    const int pasos[4] = {int(imagen.paso), 0, 0, 0};
    if (sws_scale(escala_, origen, pasos, 0, imagen.alto, frame_->data, frame_->linesize) <= 0)
        throw Fallo("No se pudo convertir la imagen del video");
    frame_->pts = pts;
    codificar(frame_);
}

void PistaVideoFFmpeg::terminar() {
    if (terminada_) return;
    terminada_ = true;
    codificar(nullptr);
}

void PistaVideoFFmpeg::codificar(AVFrame* frame) {
    int e = avcodec_send_frame(cod_, frame);
    if (e < 0) throw Fallo("No se pudo codificar el video: " + textoErrorFFmpeg(e));
    for (;;) {
        e = avcodec_receive_packet(cod_, paquete_);
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
        if (e < 0) throw Fallo("No se pudo codificar el video: " + textoErrorFFmpeg(e));
        av_packet_rescale_ts(paquete_, cod_->time_base, flujo_->time_base);
        paquete_->stream_index = flujo_->index;
        contenedor_.escribir(paquete_);
    }
}

} // namespace tarvela
