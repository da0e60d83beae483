// Recording a movie at 30 pictures a second with its sound, fed in real time for 20 s as the
// frame queue and the mix recorder feed it: a picture every 1/30 s, 0.05 s of sound every
// 0.05 s. Cases: 1280 × 720 (the goal: under 35 % of a core) and 1920 × 1080, with a sound
// like a mix ("musica": bass, chord and drums over two seconds, the same loop throughout) or
// a steady 440 Hz sine ("musica=0"), the costliest sound for FFmpeg's AAC encoder, whose
// search works hardest on a lone pure tone. "nucleo_%" is the share of one core the writer
// takes: the CPU time of the process (the writer's queue and the encoder's threads) less that
// of the feeding thread, over the recording's length. "cuadros" counts the pictures in the
// movie out of "dados"; "Mbps" is the video's bit rate in the movie.

#include "plataforma/GrabadorVideo.h"
#include "plataforma/ReservaImagenes.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace tarvela;

constexpr int fps = 30, segundos = 20;

double cpu(clockid_t reloj) {
    timespec t{};
    clock_gettime(reloj, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Two seconds of moving pictures: smooth colour waves drifting over the whole frame, as a
// generated visual gives (no grain: per-pixel noise on every frame costs the encoder about
// a third more).
std::vector<ImagenBGRA> cuadros(int ancho, int alto) {
    ReservaImagenes reserva(2 * fps);
    std::vector<ImagenBGRA> v;
    for (int k = 0; k < 2 * fps; ++k) {
        ImagenBGRA i = reserva.tomar(ancho, alto);
        for (int y = 0; y < alto; ++y) {
            uint8_t* f = i.fila(y);
            for (int x = 0; x < ancho; ++x) {
                const auto c = [&](double v) {
                    return uint8_t(std::clamp(int(128 + 110 * v), 0, 255));
                };
                f[4 * x + 0] = c(std::sin((x + y) * 0.01 + k * 0.1));
                f[4 * x + 1] = c(std::sin(y * 0.03 - k * 0.15));
                f[4 * x + 2] = c(std::sin(x * 0.02 + k * 0.2));
                f[4 * x + 3] = 255;
            }
        }
        v.push_back(i);
    }
    return v;
}

// Two seconds of sound (0.05 s blocks, left and right). A mix: a bass and a chord swelling
// on every beat at 120 bpm, a decaying kick on the beat and noise hi-hats on the off-beats;
// or the sine.
std::vector<std::pair<std::vector<float>, std::vector<float>>> sonido(bool musica) {
    constexpr int bloque = 44100 / 20, n = 2 * 44100;
    std::vector<float> l(n), r(n);
    std::mt19937 azar(11);
    std::uniform_real_distribution<float> ruido(-1, 1);
    for (int j = 0; j < n; ++j) {
        const double t = j / 44100.0;
        if (!musica) {
            l[j] = r[j] = 0.3f * float(std::sin(2 * M_PI * 440 * t));
            continue;
        }
        const double beat = std::fmod(t, 0.5), medio = std::fmod(t + 0.25, 0.5);
        const auto tono = [&](double hz) { return std::sin(2 * M_PI * hz * t); };
        const double bajo = 0.2 * (tono(55) + 0.5 * tono(110)) * (0.6 + 0.4 * std::exp(-beat * 6));
        const double acorde = 0.06 * (tono(220) + tono(277.2) + tono(329.6) + 0.5 * tono(659.3));
        const double bombo = 0.35 * std::sin(2 * M_PI * (50 + 90 * std::exp(-beat * 30)) * beat) *
                             std::exp(-beat * 12);
        const double platillo = 0.08 * ruido(azar) * std::exp(-medio * 40);
        l[j] = float(bajo + acorde + bombo + platillo);
        r[j] = float(bajo + 0.8 * acorde + bombo + 0.7 * platillo + 0.02 * ruido(azar));
    }
    std::vector<std::pair<std::vector<float>, std::vector<float>>> bloques;
    for (int j = 0; j + bloque <= n; j += bloque)
        bloques.emplace_back(std::vector<float>(l.begin() + j, l.begin() + j + bloque),
                             std::vector<float>(r.begin() + j, r.begin() + j + bloque));
    return bloques;
}

// Pictures in the movie, and the bit rate its video came to.
int cuadrosEn(const std::filesystem::path& ruta, double& mbps) {
    AVFormatContext* f = nullptr;
    if (avformat_open_input(&f, ruta.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(f, nullptr);
    int n = 0;
    AVPacket* k = av_packet_alloc();
    while (av_read_frame(f, k) >= 0) {
        if (f->streams[k->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++n;
            mbps += 8e-6 * k->size / segundos;
        }
        av_packet_unref(k);
    }
    av_packet_free(&k);
    avformat_close_input(&f);
    return n;
}

void Grabar(benchmark::State& estado) {
    const int alto = int(estado.range(0)), ancho = alto * 16 / 9;
    char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
    const std::filesystem::path carpeta = mkdtemp(plantilla);
    const auto imagenes = cuadros(ancho, alto);
    const auto bloques = sonido(estado.range(1) != 0);
    double nucleo = 0;
    int escritos = 0, dados = 0, vuelta = 0, audio = 0;
    double mbps = 0;
    for (auto _ : estado) {
        const auto ruta = carpeta / ("m" + std::to_string(vuelta++) + ".mov");
        double c0 = 0, h0 = 0, t0 = 0;
        {
            GrabadorVideo g(ruta, ancho, alto);
            c0 = cpu(CLOCK_PROCESS_CPUTIME_ID);
            h0 = cpu(CLOCK_THREAD_CPUTIME_ID);
            const auto inicio = std::chrono::steady_clock::now();
            t0 = std::chrono::duration<double>(inicio.time_since_epoch()).count();
            // Every 1/60 s: a picture on even steps, sound every third step.
            for (int paso = 0; paso < 60 * segundos; ++paso) {
                std::this_thread::sleep_until(inicio + std::chrono::microseconds(paso * 16667));
                const double ahora = std::chrono::duration<double>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count();
                if (paso % 2 == 0) {
                    g.agregarVideo(imagenes[(paso / 2) % imagenes.size()], ahora);
                    ++dados;
                }
                if (paso % 3 == 2) {
                    const auto& [l, r] = bloques[audio++ % bloques.size()];
                    g.agregarAudio(l.data(), r.data(), int(l.size()));
                }
            }
            std::promise<void> hecho;
            g.terminar([&](std::optional<Fallo>) { hecho.set_value(); });
            hecho.get_future().get();
        }
        const double t1 =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        const double propio = cpu(CLOCK_THREAD_CPUTIME_ID) - h0;
        nucleo += (cpu(CLOCK_PROCESS_CPUTIME_ID) - c0 - propio) / (t1 - t0);
        escritos += cuadrosEn(ruta, mbps);
    }
    std::filesystem::remove_all(carpeta);
    estado.counters["nucleo_%"] = 100 * nucleo / double(estado.iterations());
    estado.counters["cuadros"] = escritos;
    estado.counters["dados"] = dados;
    estado.counters["Mbps"] = mbps / double(estado.iterations());
}

BENCHMARK(Grabar)
    ->ArgNames({"alto", "musica"})
    ->Args({720, 1})
    ->Args({720, 0})
    ->Args({1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
