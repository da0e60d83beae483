// The track list of a library of 100,000 tracks: the whole library, a search keystroke and
// a sort by each column.

#include "bibliotecaGenerada.h"
#include "library/Biblioteca.h"

#include <benchmark/benchmark.h>

namespace tarvela {
namespace {

using bench::entorno;

Biblioteca& biblioteca() {
    static Biblioteca b(entorno().carpeta);
    return b;
}

void BM_ListaEntera(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    b.ponerBusqueda({});
    b.ponerOrden(ColumnaOrden::ninguna);
    for (auto _ : estado)
        benchmark::DoNotOptimize(b.lista().data());
}
BENCHMARK(BM_ListaEntera)->Unit(benchmark::kMillisecond);

// The same list as positions, which is what a view of the list reads.
void BM_PosicionesEntera(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    b.ponerBusqueda({});
    b.ponerOrden(ColumnaOrden::ninguna);
    for (auto _ : estado)
        benchmark::DoNotOptimize(b.posicionesLista().data());
}
BENCHMARK(BM_PosicionesEntera)->Unit(benchmark::kMillisecond);

// A keystroke re-reads the list with the new search text. "Tema número 4" matches a tenth
// of the titles; "zq" matches nothing, so every field of every track is searched.
void BM_Busqueda(benchmark::State& estado, const char* texto) {
    Biblioteca& b = biblioteca();
    b.ponerOrden(ColumnaOrden::ninguna);
    for (auto _ : estado) {
        b.ponerBusqueda(QString::fromUtf8(texto));
        benchmark::DoNotOptimize(b.posicionesLista().data());
    }
    b.ponerBusqueda({});
}
BENCHMARK_CAPTURE(BM_Busqueda, una_letra, "t")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Busqueda, titulos, "Tema número 4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Busqueda, nada, "zq")->Unit(benchmark::kMillisecond);

void BM_Orden(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    const auto columna = static_cast<ColumnaOrden>(estado.range(0));
    estado.SetLabel(crudo(columna).toStdString());
    b.ponerBusqueda({});
    b.ponerOrden(columna);
    b.ponerAscendente(true);
    for (auto _ : estado)
        benchmark::DoNotOptimize(b.posicionesLista().data());
    b.ponerOrden(ColumnaOrden::ninguna);
}
BENCHMARK(BM_Orden)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    return tarvela::bench::ejecutarConQt(argc, argv);
}
