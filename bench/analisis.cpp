// The whole analysis of a decoded 5-minute track (tempo, beats, grid, bands, loudness, key),
// wall time and CPU time of all its threads, with its parts on their own (tempo and beats,
// the grid's phase on the kicks, the musical measures), next to the `aubio tempo` command on
// the same file where that tool is installed.

#include "analysis/Analisis.h"
#include "analysis/AnalisisMusical.h"
#include "analysis/Golpes.h"
#include "analysis/SenalMono.h"
#include "analysis/beats.h"
#include "analysis/faseGolpes.h"
#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "ejecutar.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tarvela;
using tarvela::bench::ejecutar;

constexpr double minutos = 5;
fs::path carpeta;

// Kick on every beat at 124 BPM, a noisy hat between them and an A major chord, in stereo.
fs::path pista() {
    const fs::path p = carpeta / "5min.wav";
    if (!fs::exists(p)) {
        const std::string mezcla =
            "0.5*sin(2*PI*55*t)*exp(-20*mod(t,60/124))"
            "+0.15*(random(0)-0.5)*exp(-60*mod(t+30/124,60/124))"
            "+0.08*sin(2*PI*220*t)+0.06*sin(2*PI*277.18*t)+0.06*sin(2*PI*329.63*t)";
        if (!ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                       "aevalsrc='" + mezcla + "|" + mezcla + "'" +
                           ":s=44100:d=" + std::to_string(static_cast<int>(minutos * 60)),
                       p.string()}))
            std::abort();
    }
    return p;
}

void BM_AnalizarPista(benchmark::State& estado) {
    const fs::path p = pista();
    const auto fuente = FuentePCM::abrir(p);
    const std::string clave = Rutas::clave(p);
    const fs::path cache =
        Rutas::soporte() / ("analisis" + std::to_string(Analisis::version)) / (clave + ".json");
    for (auto _ : estado) {
        estado.PauseTiming();
        fs::remove(cache);
        estado.ResumeTiming();
        const Analisis a = analizar(*fuente, clave);
        benchmark::DoNotOptimize(a.bpm);
        estado.counters["bpm"] = a.bpm;
    }
}

void BM_TempoYBeats(benchmark::State& estado) {
    const auto fuente = FuentePCM::abrir(pista());
    const std::vector<float> mono = monoDe(*fuente);
    for (auto _ : estado) {
        const TempoYBeats t = tempoYBeats(envolventeGolpes(mono, 44100));
        benchmark::DoNotOptimize(t.bpm);
    }
}

// The step that moves the tracked beats onto the kicks, on its own.
void BM_AlinearConGolpes(benchmark::State& estado) {
    const auto fuente = FuentePCM::abrir(pista());
    const std::vector<float> mono = monoDe(*fuente);
    const std::vector<double> beats = tempoYBeats(envolventeGolpes(mono, 44100)).beats;
    for (auto _ : estado) {
        const std::vector<double> b = alinearConGolpes(beats, SenalMono(*fuente), 44100);
        benchmark::DoNotOptimize(b.data());
    }
}

void BM_BandasSonoridadYTono(benchmark::State& estado) {
    const auto fuente = FuentePCM::abrir(pista());
    const std::vector<float> mono = monoDe(*fuente);
    for (auto _ : estado) {
        const ResultadoMusical r =
            AnalisisMusical::analizar(mono.data(), static_cast<int64_t>(mono.size()), 44100, 100);
        benchmark::DoNotOptimize(r.volumenRMSdB);
    }
}

// The child's CPU time is not the process's own: it is read from the children's usage.
void BM_AubioTempo(benchmark::State& estado) {
    const fs::path p = pista();
    if (!ejecutar({"aubio", "--help"}, true)) {
        estado.SkipWithError("aubio no está instalado (paquete aubio-tools)");
        return;
    }
    double cpu = 0;
    for (auto _ : estado) {
        rusage antes{}, despues{};
        ::getrusage(RUSAGE_CHILDREN, &antes);
        ejecutar({"aubio", "tempo", "-i", p.string()}, true);
        ::getrusage(RUSAGE_CHILDREN, &despues);
        const auto segundos = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        cpu += segundos(despues.ru_utime) - segundos(antes.ru_utime) + segundos(despues.ru_stime) -
               segundos(antes.ru_stime);
    }
    estado.counters["cpu_hijo_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_AnalizarPista)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_TempoYBeats)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_AlinearConGolpes)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_BandasSonoridadYTono)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_AubioTempo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    // Caches, analysis records and the test track live in a folder of their own.
    char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
    if (!::mkdtemp(plantilla)) return 1;
    carpeta = plantilla;
    ::setenv("XDG_CACHE_HOME", (carpeta / "cache").c_str(), 1);
    ::setenv("TARVDJ_DATOS", (carpeta / "datos").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(carpeta);
    return 0;
}
