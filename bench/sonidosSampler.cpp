// Synthesis of the sampler's two built-in kits, as it runs once at every launch. The time of
// one iteration is the CPU time the launch spends on it.

#include "sampler/SonidosSampler.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvela;

void kits(benchmark::State& estado) {
    for (auto _ : estado) {
        KitSampler esenciales = SonidosSampler::preset(0);
        KitSampler bateria = SonidosSampler::preset(1);
        benchmark::DoNotOptimize(esenciales);
        benchmark::DoNotOptimize(bateria);
    }
}

void kit(benchmark::State& estado) {
    const int indice = static_cast<int>(estado.range(0));
    for (auto _ : estado) {
        KitSampler k = SonidosSampler::preset(indice);
        benchmark::DoNotOptimize(k);
    }
}

} // namespace

BENCHMARK(kits)->Name("sampler/ambos kits")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(kit)->Name("sampler/Esenciales")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(kit)->Name("sampler/Batería")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
