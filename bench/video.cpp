// Composing video frames in the video engine, with the snapshot an engine shows before its
// first tick: both channels on the logo, mixed half and half, the program at 1280 × 720 and
// the two 640 × 360 channel pictures.
//
// - video/cuadro/hilos:1 — one whole frame (program and channels) composed and rendered on
//   one render thread: the cost on one core. Goal: under 8 ms.
// - video/ritmo/... — the frame thread's own pace (a slot every 1/30 s, sleeping until each,
//   skipping the slots a late frame overran) for --segundos=60 s, with the engine's default
//   render threads and with two: the 50th and 99th percentile of the composition time of a
//   frame and the share of slots skipped.
//
// The whole program runs on two of the cores it may use (every thread inherits the set), as
// on the two-core machines the engine is sized for. Times are wall-clock.

#include "automix/Automix.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "video/RitmoCuadros.h"
#include "video/imagen/PoolHilos.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvela {
namespace {

double segundos = 60;

using Crono = std::chrono::steady_clock;

std::filesystem::path carpetaDatos() {
    static const std::filesystem::path c = [] {
        char plantilla[] = "/tmp/tarvela-bench-video-XXXXXX";
        return std::filesystem::path(mkdtemp(plantilla));
    }();
    return c;
}

// An engine without its tick and frame thread: the benchmark composes the frames.
std::unique_ptr<Motor> motor(int hilosVideo) {
    EntornoMotor e;
    e.carpetaDatos = carpetaDatos();
    e.ajustes = std::make_shared<AlmacenMemoria>();
    e.temporizador = false;
    e.hilosVideo = hilosVideo;
    auto m = std::make_unique<Motor>(std::move(e));
    acoplarAutomix(*m);
    return m;
}

void BM_Cuadro(benchmark::State& estado) {
    auto m = motor(1);
    VideoMotor& v = m->video();
    v.cuadro(); // pools, render context, scaled logo
    for (auto _ : estado) {
        v.cuadro();
        benchmark::DoNotOptimize(v.ultimoBuffer(VideoMotor::Fuente::master()).get());
    }
}
BENCHMARK(BM_Cuadro)->Name("video/cuadro/hilos:1")->Unit(benchmark::kMillisecond)->UseRealTime();

void ritmo(benchmark::State& estado, int hilos) {
    for (auto _ : estado) {
        auto m = motor(hilos);
        VideoMotor& v = m->video();
        std::mutex mx;
        std::vector<double> tiempos;
        tiempos.reserve(std::size_t(segundos * 40));
        long ranuras = 0, saltadas = 0;
        {
            RitmoCuadros r("dj.video", std::chrono::microseconds(33'333), [&] {
                const auto t0 = Crono::now();
                v.cuadro();
                const double ms =
                    std::chrono::duration<double, std::milli>(Crono::now() - t0).count();
                std::lock_guard g(mx);
                tiempos.push_back(ms);
            });
            std::this_thread::sleep_for(std::chrono::duration<double>(segundos));
            ranuras = r.ranuras();
            saltadas = r.saltadas();
        }
        estado.SetIterationTime(segundos);
        std::lock_guard g(mx);
        estado.counters["cuadros"] = double(tiempos.size());
        estado.counters["p50_ms"] = bench::percentil(tiempos, 0.50);
        estado.counters["p99_ms"] = bench::percentil(tiempos, 0.99);
        estado.counters["max_ms"] = bench::percentil(tiempos, 1.0);
        estado.counters["saltadas_pct"] = ranuras ? 100.0 * double(saltadas) / double(ranuras) : 0;
        estado.counters["hilos"] = hilos ? hilos : PoolHilos::hilosPorDefecto();
    }
}

void BM_RitmoPorDefecto(benchmark::State& estado) {
    ritmo(estado, 0);
}
BENCHMARK(BM_RitmoPorDefecto)
    ->Name("video/ritmo/hilos:defecto")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_RitmoDos(benchmark::State& estado) {
    ritmo(estado, 2);
}
BENCHMARK(BM_RitmoDos)
    ->Name("video/ritmo/hilos:2")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--segundos=", 11) == 0)
            tarvela::segundos = std::max(1.0, std::atof(argv[i] + 11));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    tarvela::bench::dosNucleos();
    // The logo's name is drawn with a font: a GUI application, without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(n, args.data());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(tarvela::carpetaDatos(), ec);
    return 0;
}
