// Following a 1920 × 1080 H.264 clip (30 fps, a keyframe every second) into 1280 × 720
// pictures, as a deck's channel does.
// - Seguir1080p: plays 20 s at normal speed while a composer takes the picture of the moment
//   30 times a second. "nucleo_%" is the share of one core the decoder thread takes (its CPU
//   time: decoding and scaling, over the time played); "tarde" counts the pictures taken
//   that were not the frame of their time.
// - Busqueda1080p: 40 seeks to scattered times (most between keyframes) while paused; the
//   time from the seek until the picture for that time is available: mean, 90th percentile
//   and worst, in ms (wall clock); "cpu_ms" is the decoder thread's mean CPU time over the
//   same spans, the part of the wait that the machine's other load does not explain.

#include "ejecutar.h"
#include "medida.h"
#include "plataforma/ReproductorClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarvela;
using Reloj = std::chrono::steady_clock;

constexpr double fps = 30;

double ahora() {
    return std::chrono::duration<double>(Reloj::now().time_since_epoch()).count();
}

// The clip, in a temporary folder removed when the program ends.
const std::filesystem::path& clip() {
    struct Temporal {
        std::filesystem::path carpeta, ruta;
        Temporal() {
            char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
            carpeta = mkdtemp(plantilla);
            ruta = carpeta / "c.mp4";
            if (!bench::ejecutar({"ffmpeg",      "-nostdin",   "-v",
                                  "error",       "-y",         "-f",
                                  "lavfi",       "-i",         "testsrc2=s=1920x1080:r=30:d=30",
                                  "-c:v",        "libx264",    "-preset",
                                  "veryfast",    "-g",         "30",
                                  "-keyint_min", "30",         "-sc_threshold",
                                  "0",           "-bf",        "2",
                                  "-b:v",        "8M",         "-pix_fmt",
                                  "yuv420p",     ruta.string()}))
                std::abort();
        }
        ~Temporal() { std::filesystem::remove_all(carpeta); }
    };
    static const Temporal t;
    return t.ruta;
}

void Seguir1080p(benchmark::State& estado) {
    const auto& ruta = clip();
    double nucleo = 0;
    int tarde = 0, tomados = 0;
    for (auto _ : estado) {
        ReproductorClip r(ruta, 1280, 720);
        r.buscar(2);
        r.esperarInactivo();
        const double c0 = bench::cpuHilos("dj.clip");
        const auto inicio = Reloj::now();
        r.ponerVelocidad(1);
        for (int k = 1; k <= 20 * 30; ++k) {
            std::this_thread::sleep_until(inicio + std::chrono::microseconds(k * 33333));
            const double t = ahora();
            const auto c = r.cuadroPara(t);
            const double debido = std::floor(r.tiempo() * fps + 1e-6) / fps;
            if (!c.imagen || c.tiempo < debido - 1.5 / fps) ++tarde;
            ++tomados;
        }
        const double jugado = std::chrono::duration<double>(Reloj::now() - inicio).count();
        nucleo += (bench::cpuHilos("dj.clip") - c0) / jugado;
    }
    estado.counters["nucleo_%"] = 100 * nucleo / double(estado.iterations());
    estado.counters["tarde"] = tarde;
    estado.counters["tomados"] = tomados;
}

void Busqueda1080p(benchmark::State& estado) {
    const auto& ruta = clip();
    std::vector<double> ms;
    double cpu = 0;
    std::mt19937 azar(3);
    std::uniform_real_distribution<double> destino(0.5, 29.0);
    for (auto _ : estado) {
        ReproductorClip r(ruta, 1280, 720);
        r.esperarInactivo();
        for (int i = 0; i < 40; ++i) {
            const double t = destino(azar);
            const double cuadro = std::floor(t * fps + 1e-6) / fps;
            const double c0 = bench::cpuHilos("dj.clip");
            const auto t0 = Reloj::now();
            r.buscar(t);
            for (;;) {
                const auto c = r.cuadroPara(ahora());
                if (c.imagen && std::abs(c.tiempo - cuadro) < 1e-3) break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
            cpu += 1000 * (bench::cpuHilos("dj.clip") - c0);
            r.esperarInactivo();
        }
    }
    std::sort(ms.begin(), ms.end());
    double suma = 0;
    for (double m : ms)
        suma += m;
    estado.counters["media_ms"] = suma / double(ms.size());
    estado.counters["p90_ms"] = ms[size_t(double(ms.size() - 1) * 0.9)];
    estado.counters["max_ms"] = ms.back();
    estado.counters["cpu_ms"] = cpu / double(ms.size());
}

BENCHMARK(Seguir1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Busqueda1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
