// One deck rendering 60 s of audio in 512-frame blocks: key lock off, key lock at tempo
// +8 %, and key lock with three effects. "nucleo" is the share of one core the deck takes
// (render time / audio time).

#include "audio/DeckRT.h"
#include "medida.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace tarvela;
using bench::EfectoMedida;
using bench::pista;

constexpr int bloque = 512;
constexpr int64_t segundos = 60;
constexpr int64_t frames = 44100 * segundos;

void renderizar(benchmark::State& estado, bool keyLock, double tempo, int efectos) {
    DeckRT d(1);
    d.cargar(pista());
    d.keyLock = keyLock;
    d.tempo = tempo;
    d.bpm = 120;
    for (int i = 0; i < efectos; ++i) {
        auto e = std::make_shared<EfectoMedida>();
        e->ponerActivo(true);
        d.fx[i] = e;
    }
    double total = 0;
    for (auto _ : estado) {
        d.saltar(0, true);
        d.reproducir();
        const auto t0 = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < frames; i += bloque) {
            d.candado.lock();
            d.procesar(bloque);
            d.candado.unlock();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(d.salidaL[0]);
    }
    estado.counters["nucleo_%"] = 100 * total / (double(estado.iterations()) * segundos);
}

void SinKeyLock(benchmark::State& e) {
    renderizar(e, false, 1.08, 0);
}
void KeyLockTempoMas8(benchmark::State& e) {
    renderizar(e, true, 1.08, 0);
}
void KeyLockYTresEfectos(benchmark::State& e) {
    renderizar(e, true, 1.08, 3);
}

BENCHMARK(SinKeyLock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyLockTempoMas8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyLockYTresEfectos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
