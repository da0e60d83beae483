// Decoding a 5-minute track into the sample cache, next to the ffmpeg tool decoding the
// same file to raw samples, and reopening a track that is already cached.

#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "ejecutar.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarvela::FuentePCM;
using tarvela::Rutas;

// Empty until main fills it in, before any benchmark runs; pista() builds its paths on it.
fs::path carpeta;

void ejecutar(std::vector<std::string> args) {
    if (!tarvela::bench::ejecutar(std::move(args))) std::abort();
}

// Makes the track on first use and returns the same file afterwards, so the decoder and the ffmpeg
// tool work on identical input. Callers call it before their timed loop, which keeps the encoding
// out of the figures.
fs::path pista(const char* nombre, const char* codec) {
    const fs::path p = carpeta / nombre;
    if (!fs::exists(p))
        ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                  "aevalsrc=0.4*sin(2*PI*220*t)+0.1*random(0)|0.3*sin(2*PI*330*t)+0.1*random(1):"
                  "s=44100:d=300",
                  "-c:a", codec, "-b:a", "192k", p.string()});
    return p;
}

// Must name the very file that FuentePCM::abrir writes: fs::remove does not complain about a
// missing file, so with another path the later iterations would silently time a reopening instead
// of a decoding.
fs::path cacheDe(const fs::path& p) {
    return Rutas::cache() / (Rutas::clave(p) + ".pcm");
}

void decodificar(benchmark::State& estado, const fs::path& p) {
    for (auto _ : estado) {
        fs::remove(cacheDe(p));
        auto f = FuentePCM::abrir(p);
        benchmark::DoNotOptimize(f->frames());
    }
}

// Each run overwrites the same output file (-y), and the time includes starting the ffmpeg
// process.
void herramienta(benchmark::State& estado, const fs::path& p) {
    const fs::path salida = Rutas::cache() / "ffmpeg.raw";
    for (auto _ : estado)
        ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", p.string(), "-f", "s16le", "-ar",
                  "44100", "-ac", "2", salida.string()});
    fs::remove(salida);
}

void BM_DecodificarMP3(benchmark::State& e) {
    decodificar(e, pista("5min.mp3", "libmp3lame"));
}
void BM_FfmpegMP3(benchmark::State& e) {
    herramienta(e, pista("5min.mp3", "libmp3lame"));
}
void BM_DecodificarAAC(benchmark::State& e) {
    decodificar(e, pista("5min.m4a", "aac"));
}
void BM_FfmpegAAC(benchmark::State& e) {
    herramienta(e, pista("5min.m4a", "aac"));
}

void BM_Reabrir(benchmark::State& estado) {
    const fs::path p = pista("5min.mp3", "libmp3lame");
    // Fills the cache outside the timed loop, so that even the first iteration finds the track
    // decoded.
    FuentePCM::abrir(p);
    for (auto _ : estado) {
        auto f = FuentePCM::abrir(p);
        benchmark::DoNotOptimize(f->datos());
    }
}

// Wall-clock time, because the ffmpeg runs do their work in a child process, whose CPU time the
// benchmark's own thread does not show.
BENCHMARK(BM_DecodificarMP3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FfmpegMP3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DecodificarAAC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FfmpegAAC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Reabrir)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The cache and the test tracks live in a folder of their own, removed at the end.
    char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
    // mkdtemp writes the final name over the X's, hence the writable array.
    if (!::mkdtemp(plantilla)) return 1;
    carpeta = plantilla;
    ::setenv("XDG_CACHE_HOME", (carpeta / "cache").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(carpeta);
    return 0;
}
