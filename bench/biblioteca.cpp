// Loading, saving and indexing a library of 100,000 generated tracks.

#include "library/Biblioteca.h"
#include "bibliotecaGenerada.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace tarvela {
namespace {

using bench::entorno;
namespace fs = std::filesystem;

void BM_CargarBiblioteca(benchmark::State& estado) {
    const fs::path carpeta = entorno().carpeta;
    for (auto _ : estado) {
        Biblioteca b(carpeta);
        benchmark::DoNotOptimize(b.pistas().data());
    }
    estado.counters["bytes"] = static_cast<double>(fs::file_size(carpeta / "biblioteca2.json"));
}
BENCHMARK(BM_CargarBiblioteca)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GuardarBiblioteca(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    for (auto _ : estado)
        b.guardarYa();
}
BENCHMARK(BM_GuardarBiblioteca)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReconstruirIndice(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    for (auto _ : estado) {
        estado.PauseTiming();
        std::vector<Pista> copia = entorno().pistas;
        estado.ResumeTiming();
        b.ponerPistas(std::move(copia));
    }
}
BENCHMARK(BM_ReconstruirIndice)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counting the tracks under every folder, which follows every change of the track list.
void BM_Contar(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    for (auto _ : estado)
        b.contar();
    estado.counters["carpetas"] = static_cast<double>(b.conteo().size());
}
BENCHMARK(BM_Contar)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuscarPorId(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    size_t i = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(b.pista(entorno().pistas[i].id));
        i = (i + 7919) % entorno().pistas.size();
    }
}
BENCHMARK(BM_BuscarPorId);

void BM_Actualizar(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    size_t i = 0;
    for (auto _ : estado) {
        b.actualizar(entorno().pistas[i].id, [](Pista& p) { p.valoracion = 5; });
        i = (i + 7919) % entorno().pistas.size();
    }
}
BENCHMARK(BM_Actualizar);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    return tarvela::bench::ejecutarConQt(argc, argv);
}
