/*
 * Gathers planar stereo float samples into an AVFrame of tamFrame_ samples, encodes it whenever it
 * fills and passes the packets on to the ContenedorFFmpeg. Construction opens the encoder and adds
 * a stream to the container's context. escribir copies into the frame from position lleno_ on, and
 * codificar stamps it from pts_, which counts samples. terminar comes last: once the encoder is
 * drained it takes no more frames.
 */
#include "plataforma/PistaAudioFFmpeg.h"

#include "audio/Fallo.h"
#include "plataforma/ContenedorFFmpeg.h"
#include "plataforma/FlujoAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// 24-bit PCM travels in the top bits of 32-bit samples; the scale makes k / 2^23 exact.
inline int32_t aEntero24(float x) {
    const double v = std::nearbyint(double(x) * 8388608.0);
    // Clamped while still a double, since converting an out-of-range value is undefined: 1.0 gives
    // 8388608, one too many for 24 bits, and becomes 8388607. 0.5 gives 4194304, times 256 =
    // 1073741824.
    return int32_t(std::clamp(v, -8388608.0, 8388607.0)) * 256;
}

} // namespace

PistaAudioFFmpeg::PistaAudioFFmpeg(ContenedorFFmpeg& contenedor, const char* codificador,
                                   int64_t bitRate)
    : contenedor_(contenedor) {
    try {
        preparar(codificador, bitRate);
    } catch (...) {
        // The destructor does not run when a constructor throws, so whatever preparar had
        // allocated is freed here.
        liberar();
        throw;
    }
}

void PistaAudioFFmpeg::preparar(const char* codificador, int64_t bitRate) {
    const auto falla = [](const std::string& que) {
        throw Fallo("No se pudo preparar el codificador de audio: " + que);
    };
    const AVCodec* codec = avcodec_find_encoder_by_name(codificador);
    if (!codec) falla(codificador);
    cod_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    paquete_ = av_packet_alloc();
    if (!cod_ || !frame_ || !paquete_) falla("sin memoria");
    const AVSampleFormat preferido =
        codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_NONE;
    // escribir can fill only these three formats, and its last branch takes S32 for granted. An
    // encoder that lists another one first, or lists none, is refused.
    if (preferido != AV_SAMPLE_FMT_FLTP && preferido != AV_SAMPLE_FMT_FLT &&
        preferido != AV_SAMPLE_FMT_S32)
        falla(codificador);
    cod_->sample_fmt = preferido;
    cod_->sample_rate = frecuenciaFlujos;
    cod_->time_base = AVRational{1, frecuenciaFlujos};
    av_channel_layout_default(&cod_->ch_layout, 2);
    if (bitRate > 0) cod_->bit_rate = bitRate;
    AVFormatContext* ctx = contenedor_.contexto();
    if (ctx->oformat->flags & AVFMT_GLOBALHEADER) cod_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int e = avcodec_open2(cod_, codec, nullptr);
    if (e < 0) falla(textoErrorFFmpeg(e));
    flujo_ = avformat_new_stream(ctx, nullptr);
    if (!flujo_) falla("sin memoria");
    flujo_->time_base = cod_->time_base;
    e = avcodec_parameters_from_context(flujo_->codecpar, cod_);
    if (e < 0) falla(textoErrorFFmpeg(e));
    // Known only once the encoder is open. Zero means it takes frames of any size, and tamFrame_
    // keeps its default.
    if (cod_->frame_size > 0) tamFrame_ = cod_->frame_size;
    prepararFrame();
}

PistaAudioFFmpeg::~PistaAudioFFmpeg() {
    liberar();
}

void PistaAudioFFmpeg::liberar() {
    av_packet_free(&paquete_);
    av_frame_free(&frame_);
    avcodec_free_context(&cod_);
}

void PistaAudioFFmpeg::prepararFrame() {
    // The encoder may still hold a reference to the samples just sent, so the frame lets go of
    // them and gets a new buffer instead of overwriting them. The unref also clears the fields,
    // hence setting them all again.
    av_frame_unref(frame_);
    frame_->format = cod_->sample_fmt;
    frame_->nb_samples = tamFrame_;
    frame_->sample_rate = cod_->sample_rate;
    av_channel_layout_copy(&frame_->ch_layout, &cod_->ch_layout);
    const int e = av_frame_get_buffer(frame_, 0);
    if (e < 0) throw Fallo("No se pudo preparar el audio: " + textoErrorFFmpeg(e));
    lleno_ = 0;
}

void PistaAudioFFmpeg::escribir(const float* l, const float* r, int n) {
    for (int i = 0; i < n;) {
        // With 1000 of 1024 samples filled and n = 100, the first turn copies 24 and encodes the
        // frame, and the second leaves 76 in the new one.
        const int k = std::min(n - i, tamFrame_ - lleno_);
        if (cod_->sample_fmt == AV_SAMPLE_FMT_FLTP) {
            std::copy(l + i, l + i + k, reinterpret_cast<float*>(frame_->data[0]) + lleno_);
            std::copy(r + i, r + i + k, reinterpret_cast<float*>(frame_->data[1]) + lleno_);
        } else if (cod_->sample_fmt == AV_SAMPLE_FMT_FLT) {
            auto* d = reinterpret_cast<float*>(frame_->data[0]) + 2 * lleno_;
            for (int j = 0; j < k; ++j) {
                d[2 * j] = l[i + j];
                d[2 * j + 1] = r[i + j];
            }
        } else {
            auto* d = reinterpret_cast<int32_t*>(frame_->data[0]) + 2 * lleno_;
            for (int j = 0; j < k; ++j) {
                d[2 * j] = aEntero24(l[i + j]);
                d[2 * j + 1] = aEntero24(r[i + j]);
            }
        }
        lleno_ += k;
        i += k;
        if (lleno_ == tamFrame_) {
            codificar(frame_);
            prepararFrame();
        }
    }
}

void PistaAudioFFmpeg::terminar() {
    if (terminada_) return;
    terminada_ = true;
    if (lleno_ > 0) {
        frame_->nb_samples = lleno_;
        codificar(frame_);
    }
    // A null frame tells the encoder that the input is over, so codificar gets out every packet it
    // still held.
    codificar(nullptr);
}

void PistaAudioFFmpeg::codificar(AVFrame* frame) {
    if (frame) {
        frame->pts = pts_;
        pts_ += frame->nb_samples;
    }
    int e = avcodec_send_frame(cod_, frame);
    if (e < 0) throw Fallo("No se pudo codificar el audio: " + textoErrorFFmpeg(e));
    for (;;) {
        e = avcodec_receive_packet(cod_, paquete_);
        // EAGAIN means the encoder wants another frame first, which is normal after a send; EOF
        // comes once it is drained.
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
        if (e < 0) throw Fallo("No se pudo codificar el audio: " + textoErrorFFmpeg(e));
        // The container may have changed the stream's time base when it wrote its header: 1024
        // ticks of 1/44100 s become 23 in milliseconds.
        av_packet_rescale_ts(paquete_, cod_->time_base, flujo_->time_base);
        paquete_->stream_index = flujo_->index;
        contenedor_.escribir(paquete_);
    }
}

} // namespace tarvela
