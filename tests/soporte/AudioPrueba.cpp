/*
 * Renders a test mix into a writer, turns Qt's event loop while a test waits, and decodes a media
 * file into left and right float samples. The reader opens the container, picks one audio stream,
 * then alternates packets in and frames out until a final flush. A file that cannot be opened or
 * has no audio records a gtest failure and returns an empty result instead of throwing.
 */
#include "soporte/AudioPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <thread>

namespace tarvela::pruebas {

void escribirMezcla(MezclaPrueba& m, EscritorAudio& e, int total) {
    std::vector<float> l(4410), r(4410);
    for (int hecho = 0; hecho < total; hecho += 4410) {
        // The last block takes what is left: a total of 10000 gives 4410, 4410 and 1180.
        const int n = std::min(4410, total - hecho);
        m.render(l.data(), r.data(), n);
        e.escribir(l.data(), r.data(), n);
    }
}

void girarEventos(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents returns at once when nothing is pending, so without this pause the loop
        // would spin a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

MedioLeido leerMedio(const std::filesystem::path& ruta) {
    MedioLeido m;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, ruta.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "no se abre " << ruta;
        return m;
    }
    avformat_find_stream_info(ctx, nullptr);
    const AVCodec* dec = nullptr;
    const int s = av_find_best_stream(ctx, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
    if (s < 0 || !dec) {
        ADD_FAILURE() << "sin audio en " << ruta;
        avformat_close_input(&ctx);
        return m;
    }
    const AVCodecParameters* par = ctx->streams[s]->codecpar;
    m.contenedor = ctx->iformat->name;
    m.codec = avcodec_get_name(par->codec_id);
    m.frecuencia = par->sample_rate;
    m.canales = par->ch_layout.nb_channels;
    // FFmpeg leaves the raw depth at 0 when it is unknown; the coded depth then stands in.
    m.bits = par->bits_per_raw_sample ? par->bits_per_raw_sample : par->bits_per_coded_sample;
    m.bitRate = par->bit_rate;
    AVCodecContext* cod = avcodec_alloc_context3(dec);
    avcodec_parameters_to_context(cod, par);
    avcodec_open2(cod, dec, nullptr);
    AVPacket* p = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    const auto recibir = [&] {
        while (avcodec_receive_frame(cod, f) == 0) {
            const int n = f->nb_samples;
            const int c = f->ch_layout.nb_channels;
            for (int i = 0; i < n; ++i) {
                float vl = 0, vr = 0;
                switch (f->format) {
                case AV_SAMPLE_FMT_FLTP:
                    vl = reinterpret_cast<float*>(f->data[0])[i];
                    // A mono stream has no second plane, so its only channel is repeated on the
                    // right.
                    vr = reinterpret_cast<float*>(f->data[c > 1 ? 1 : 0])[i];
                    break;
                case AV_SAMPLE_FMT_FLT: {
                    const auto* d = reinterpret_cast<float*>(f->data[0]) + c * i;
                    vl = d[0];
                    vr = d[c > 1 ? 1 : 0];
                    break;
                }
                case AV_SAMPLE_FMT_S32: {
                    const auto* d = reinterpret_cast<int32_t*>(f->data[0]) + c * i;
                    // FFmpeg keeps 24-bit samples in the high bits of an S32, so the shift
                    // restores the integer: 256 becomes 1.
                    m.enteros.push_back(d[0] >> 8);
                    vl = float(d[0] / 2147483648.0);
                    vr = float(d[c > 1 ? 1 : 0] / 2147483648.0);
                    break;
                }
                default:
                    ADD_FAILURE() << "formato de muestras inesperado " << f->format;
                    return;
                }
                m.l.push_back(vl);
                m.r.push_back(vr);
            }
        }
    };
    while (av_read_frame(ctx, p) >= 0) {
        // Each accepted packet is drained at once, so the decoder has room for the next.
        if (p->stream_index == s && avcodec_send_packet(cod, p) == 0) recibir();
        av_packet_unref(p);
    }
    // A null packet starts draining: frames the decoder still holds come out in the last call.
    avcodec_send_packet(cod, nullptr);
    recibir();
    av_frame_free(&f);
    av_packet_free(&p);
    avcodec_free_context(&cod);
    avformat_close_input(&ctx);
    return m;
}

} // namespace tarvela::pruebas
