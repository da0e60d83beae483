// The normal end of a one-hour recording written in fragments: what the caller waits for
// (closing the file: the last fragment and the fragments' random-access table), and what
// follows on the writer's queue (making it an ordinary file in place: reading every
// fragment's index, appending the whole index, two syncs to the disk). Beside them, for
// comparison, the close of the same hour written as an ordinary file from the start (how
// recordings were written before: the whole index at the end).
//
// Cases: "m4a", one hour of AAC at 256 kb/s (155,000 packets of the usual size, 115 MB), and
// "mov", one hour of 30 pictures a second with that sound (108,000 pictures and the same
// packets of sound, a key picture every 250). The pictures are 1 KB each, not the 35–65 KB of
// a real movie: the work of both steps grows with the number of samples and fragments, not
// with their bytes, and the benchmark would otherwise write 4–7 GB a run. The packets are
// not real coded media: the muxer only carries them. Before the timed steps the file is
// synced to the disk, as the kernel has written most of a real recording by its end; the
// pages stay in memory, as those of a recording just made do.
//
// Counters: "cierre_ms" and "indice_ms" for the file in fragments, "cierre_ordinario_ms" for
// the ordinary one; the benchmark's time is their sum for the fragmented file.

#include "plataforma/ContenedorFFmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace {

using namespace tarvela;
namespace fs = std::filesystem;

constexpr int segundos = 3600;
constexpr int frecuencia = 44100, muestrasAac = 1024, fps = 30, clave = 250;

fs::path carpeta() {
    static const fs::path c = [] {
        fs::path p =
            fs::temp_directory_path() / ("bench-fin-grabacion-" + std::to_string(::getpid()));
        fs::create_directories(p);
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() /
                           ("bench-fin-grabacion-" + std::to_string(::getpid())));
        });
        return p;
    }();
    return c;
}

AVStream* flujo(ContenedorFFmpeg& c, AVMediaType tipo) {
    AVStream* s = avformat_new_stream(c.contexto(), nullptr);
    AVCodecParameters* p = s->codecpar;
    p->codec_type = tipo;
    if (tipo == AVMEDIA_TYPE_AUDIO) {
        // AAC-LC, 44100 Hz, stereo.
        static const uint8_t configuracion[] = {0x12, 0x10};
        p->codec_id = AV_CODEC_ID_AAC;
        p->sample_rate = frecuencia;
        av_channel_layout_default(&p->ch_layout, 2);
        p->frame_size = muestrasAac;
        p->bit_rate = 256000;
        p->extradata_size = sizeof configuracion;
        p->extradata = static_cast<uint8_t*>(av_mallocz(sizeof configuracion + 64));
        std::copy(std::begin(configuracion), std::end(configuracion), p->extradata);
        s->time_base = {1, frecuencia};
    } else {
        // An avcC record: baseline 3.1, one parameter set of each kind.
        static const uint8_t avcc[] = {1,    0x42, 0xC0, 0x1F, 0xFF, 0xE1, 0,    9,
                                       0x67, 0x42, 0xC0, 0x1F, 0xDA, 0x01, 0x40, 0x16,
                                       0xE8, 1,    0,    4,    0x68, 0xCE, 0x3C, 0x80};
        p->codec_id = AV_CODEC_ID_H264;
        p->width = 1280;
        p->height = 720;
        p->extradata_size = sizeof avcc;
        p->extradata = static_cast<uint8_t*>(av_mallocz(sizeof avcc + 64));
        std::copy(std::begin(avcc), std::end(avcc), p->extradata);
        s->time_base = {1, 600};
        s->avg_frame_rate = {fps, 1};
    }
    return s;
}

// One hour of packets, in the order the writers hand them over.
void escribirHora(ContenedorFFmpeg& c, AVStream* audio, AVStream* video) {
    std::mt19937 azar(5);
    std::normal_distribution<double> tamanoAac(743, 60);
    AVPacket* p = av_packet_alloc();
    std::vector<uint8_t> datos(4096);
    for (auto& b : datos)
        b = uint8_t(azar());
    datos[0] = 0x21; // never taken for an ADTS header
    const int64_t paquetesAudio = int64_t(segundos) * frecuencia / muestrasAac;
    int64_t cuadro = 0;
    for (int64_t k = 0; k < paquetesAudio; ++k) {
        const int64_t pts = k * muestrasAac;
        // The pictures shown up to this packet of sound.
        while (video && cuadro * frecuencia < (pts + muestrasAac) * fps) {
            av_packet_unref(p);
            av_new_packet(p, 1024);
            std::copy(datos.begin(), datos.begin() + 1024, p->data);
            p->stream_index = video->index;
            p->pts = p->dts = av_rescale_q(cuadro, {1, fps}, video->time_base);
            p->duration = av_rescale_q(1, {1, fps}, video->time_base);
            if (cuadro % clave == 0) p->flags |= AV_PKT_FLAG_KEY;
            c.escribir(p);
            ++cuadro;
        }
        av_packet_unref(p);
        const int n = std::clamp(int(tamanoAac(azar)), 200, 2000);
        av_new_packet(p, n);
        std::copy(datos.begin(), datos.begin() + n, p->data);
        p->stream_index = audio->index;
        p->pts = p->dts = av_rescale_q(pts, {1, frecuencia}, audio->time_base);
        p->duration = av_rescale_q(muestrasAac, {1, frecuencia}, audio->time_base);
        p->flags |= AV_PKT_FLAG_KEY;
        c.escribir(p);
    }
    av_packet_free(&p);
}

double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Writes the hour into a new container (untimed), syncs it, then times its close.
struct Hora {
    fs::path ruta;
    std::unique_ptr<ContenedorFFmpeg> c;

    Hora(const char* formato, bool pelicula, bool enFragmentos, int n) {
        ruta = carpeta() / ("hora-" + std::to_string(n) + (pelicula ? ".mov" : ".m4a"));
        fs::remove(ruta);
        c = std::make_unique<ContenedorFFmpeg>(ruta, formato, enFragmentos);
        AVStream* video = pelicula ? flujo(*c, AVMEDIA_TYPE_VIDEO) : nullptr;
        AVStream* audio = flujo(*c, AVMEDIA_TYPE_AUDIO);
        c->abrir();
        escribirHora(*c, audio, video);
        c->vaciar();
        const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
    ~Hora() {
        c.reset();
        fs::remove(ruta);
    }
};

void BM_FinDeUnaHora(benchmark::State& state) {
    const bool pelicula = state.range(0) == 1;
    const char* formato = pelicula ? "mov" : "ipod";
    double cierre = 0, indice = 0, ordinario = 0;
    int n = 0;
    for (auto _ : state) {
        {
            Hora h(formato, pelicula, true, n++);
            const auto t0 = std::chrono::steady_clock::now();
            h.c->cerrar();
            const auto t1 = std::chrono::steady_clock::now();
            h.c->terminarIndice();
            const auto t2 = std::chrono::steady_clock::now();
            cierre += ms(t1 - t0);
            indice += ms(t2 - t1);
            state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        }
        {
            Hora h(formato, pelicula, false, n++);
            const auto t0 = std::chrono::steady_clock::now();
            h.c->cerrar();
            ordinario += ms(std::chrono::steady_clock::now() - t0);
        }
    }
    const double it = double(state.iterations());
    state.counters["cierre_ms"] = cierre / it;
    state.counters["indice_ms"] = indice / it;
    state.counters["cierre_ordinario_ms"] = ordinario / it;
    state.SetLabel(pelicula ? "mov" : "m4a");
}
BENCHMARK(BM_FinDeUnaHora)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
