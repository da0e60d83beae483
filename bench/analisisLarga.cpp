// The whole analysis (tempo, beats, grid, bands, loudness, key) of generated tracks of 5, 30
// and 120 minutes, read from their mapped sample cache: wall time, CPU time of all the
// process's threads, and the anonymous memory the analysis adds.
//
// Memory is measured two ways, both in MiB above the level just before the analysis:
// - "anon_pico_MiB": the largest anonymous resident size (resident minus shared pages of
//   /proc/self/statm, which is RssAnon of /proc/self/status), read every 5 ms by a
//   sampling thread while the analysis runs: heap, thread stacks and arenas, never the cache
//   file's pages. The sampler's own CPU time is shown ("muestreo_cpu_s"; it is included in
//   the CPU time);
// - "hwm_MiB": the rise of VmHWM (peak resident set, reset through /proc/self/clear_refs
//   before the analysis), with every page of the mapped cache made resident beforehand so
//   that the file's pages cannot account for any of the rise ("archivo_MiB" shows them).
//
// The tracks are written straight into the sample cache of a temporary home (one minute at
// 124 BPM in A major, repeated), and each is removed after its benchmark.

#include "analysis/Analisis.h"
#include "audio/FuentePCM.h"
#include "audio/Rutas.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tarvela;

fs::path carpeta;

// Anonymous resident pages in KiB, from an open /proc/self/statm.
int64_t anonimoKiB(int fd) {
    char texto[128];
    const ssize_t n = ::pread(fd, texto, sizeof texto - 1, 0);
    if (n <= 0) return -1;
    texto[n] = 0;
    long tamano = 0, residente = 0, compartido = 0;
    if (std::sscanf(texto, "%ld %ld %ld", &tamano, &residente, &compartido) != 3) return -1;
    return (residente - compartido) * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A field of /proc/self/status in KiB.
int64_t estadoKiB(const std::string& campo) {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea)) {
        if (linea.rfind(campo + ":", 0) == 0) return std::stoll(linea.substr(campo.size() + 1));
    }
    return -1;
}

std::shared_ptr<const FuentePCM> pistaDe(int minutos) {
    const fs::path origen = carpeta / (std::to_string(minutos) + "min.wav");
    std::ofstream(origen) << minutos;
    // One minute holds exactly 124 beats, so the minute repeats without a seam.
    constexpr int64_t porMinuto = 44100 * 60;
    std::vector<int16_t> minuto(2 * porMinuto);
    uint32_t s = 1;
    for (int64_t k = 0; k < porMinuto; ++k) {
        const double t = static_cast<double>(k) / 44100, P = 60.0 / 124;
        s = s * 1664525u + 1013904223u;
        const double ruido = static_cast<double>(s >> 8) / 8388608.0 - 1.0;
        double v = 0.5 * std::sin(2 * std::numbers::pi * 55 * t) * std::exp(-20 * std::fmod(t, P));
        v += 0.15 * ruido * std::exp(-60 * std::fmod(t + P / 2, P));
        for (const double f : {220.0, 277.18, 329.63})
            v += 0.07 * std::sin(2 * std::numbers::pi * f * t);
        minuto[2 * k] = static_cast<int16_t>(std::lround(32767 * v));
        minuto[2 * k + 1] = static_cast<int16_t>(std::lround(32767 * 0.9 * v));
    }
    std::ofstream pcm(Rutas::cache() / (Rutas::clave(origen) + ".pcm"), std::ios::binary);
    for (int m = 0; m < minutos; ++m)
        pcm.write(reinterpret_cast<const char*>(minuto.data()),
                  static_cast<std::streamsize>(minuto.size() * sizeof(int16_t)));
    pcm.close();
    return FuentePCM::abrir(origen);
}

// Reads every page of the mapping, so that all of the file is resident.
void tocar(const FuentePCM& f) {
    const auto* p = static_cast<const volatile unsigned char*>(f.base());
    unsigned suma = 0;
    for (size_t i = 0; i < f.bytes(); i += 4096)
        suma += p[i];
    benchmark::DoNotOptimize(suma);
}

void BM_AnalisisLarga(benchmark::State& estado) {
    const int minutos = static_cast<int>(estado.range(0));
    auto fuente = pistaDe(minutos);
    const fs::path pcm = fuente->url();
    const std::string clave = Rutas::clave(carpeta / (std::to_string(minutos) + "min.wav"));
    const fs::path cache =
        Rutas::soporte() / ("analisis" + std::to_string(Analisis::version)) / (clave + ".json");
    double anon = 0, hwm = 0, archivo = 0, muestreoCpu = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        fs::remove(cache);
        ::malloc_trim(0); // free heap pages of earlier runs would hide this run's allocations
        tocar(*fuente);
        std::ofstream("/proc/self/clear_refs") << "5";
        const int fd = ::open("/proc/self/statm", O_RDONLY);
        const int64_t anon0 = anonimoKiB(fd), rss0 = estadoKiB("VmRSS");
        archivo = static_cast<double>(estadoKiB("RssFile")) / 1024;
        std::atomic<bool> fin = false;
        std::atomic<int64_t> pico = anon0;
        std::jthread muestreo([&] {
            while (!fin) {
                pico = std::max<int64_t>(pico, anonimoKiB(fd));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            timespec t{};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            muestreoCpu += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        });
        estado.ResumeTiming();

        const Analisis a = analizar(*fuente, clave);
        benchmark::DoNotOptimize(a.bpm);

        estado.PauseTiming();
        fin = true;
        muestreo.join();
        ::close(fd);
        anon = std::max(anon, static_cast<double>(pico - anon0) / 1024);
        hwm = std::max(hwm, static_cast<double>(estadoKiB("VmHWM") - rss0) / 1024);
        estado.counters["bpm"] = a.bpm;
        estado.ResumeTiming();
    }
    estado.counters["anon_pico_MiB"] = anon;
    estado.counters["hwm_MiB"] = hwm;
    estado.counters["archivo_MiB"] = archivo;
    estado.counters["muestreo_cpu_s"] =
        benchmark::Counter(muestreoCpu, benchmark::Counter::kAvgIterations);
    fuente.reset();
    fs::remove(pcm);
}

} // namespace

BENCHMARK(BM_AnalisisLarga)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_AnalisisLarga)
    ->Arg(30)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv) {
    // Caches, analysis records and the tracks live in a folder of their own.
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
