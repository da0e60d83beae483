// One deck rendering 60 s of audio in 512-frame blocks: key lock off, key lock at tempo
// +8 %, and key lock with three effects of the catalogue (Echo, Flanger, Phaser). Every
// iteration starts the track again from its beginning, so the deck plays throughout.
// "nucleo_%" is the share of one core the deck takes: the render thread's CPU time over the
// audio time.

#include "audio/DeckRT.h"
#include "medida.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvela;

constexpr int bloque = 512;
constexpr int64_t segundos = 60;
constexpr int64_t frames = 44100 * segundos;

void renderizar(benchmark::State& estado, bool keyLock, double tempo, bool efectos) {
    static_assert(segundos * 1.08 < bench::segundosPista);
    DeckRT d(1);
    d.cargar(bench::pista());
    d.keyLock = keyLock;
    d.tempo = tempo;
    d.bpm = 120;
    if (efectos) d.fx = {bench::efecto("Echo"), bench::efecto("Flanger"), bench::efecto("Phaser")};
    double cpu = 0;
    for (auto _ : estado) {
        d.candado.con([&] {
            d.saltar(0, true);
            d.reproducir();
        });
        const double t0 = bench::cpuHilo();
        for (int64_t i = 0; i < frames; i += bloque) {
            d.candado.lock();
            d.procesar(bloque);
            d.candado.unlock();
        }
        cpu += bench::cpuHilo() - t0;
        benchmark::DoNotOptimize(d.salidaL[0]);
        if (!d.tocando) estado.SkipWithError("la pista terminó antes que la medida");
    }
    estado.counters["nucleo_%"] = 100 * cpu / (double(estado.iterations()) * segundos);
}

void SinKeyLock(benchmark::State& e) {
    renderizar(e, false, 1.08, false);
}
void KeyLockTempoMas8(benchmark::State& e) {
    renderizar(e, true, 1.08, false);
}
void KeyLockYTresEfectos(benchmark::State& e) {
    renderizar(e, true, 1.08, true);
}

BENCHMARK(SinKeyLock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyLockTempoMas8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyLockYTresEfectos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
