#include "soporte/PeliculaLeida.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

namespace tarvela::pruebas {

PeliculaLeida leerPelicula(const std::filesystem::path& ruta) {
    PeliculaLeida r;
    AVFormatContext* f = nullptr;
    if (avformat_open_input(&f, ruta.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "no se abre " << ruta;
        return r;
    }
    avformat_find_stream_info(f, nullptr);
    r.contenedor = f->iformat->name;
    r.duracion = double(f->duration) / AV_TIME_BASE;
    int video = -1;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVCodecParameters* p = f->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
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
    AVPacket* k = av_packet_alloc();
    while (av_read_frame(f, k) >= 0) {
        if (k->stream_index == video) {
            if (r.primerPaquete.empty())
                r.primerPaquete.assign(reinterpret_cast<const char*>(k->data), k->size);
            r.tiemposVideo.push_back(double(k->pts) * av_q2d(f->streams[video]->time_base));
        }
        av_packet_unref(k);
    }
    av_packet_free(&k);
    avformat_close_input(&f);
    return r;
}

} // namespace tarvela::pruebas
