// The track list of a library of 100,000 tracks: the whole library, a search keystroke
// under each sort column, and a sort by each column, the first after a change of the
// tracks and again.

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

void limpiar(Biblioteca& b) {
    b.ponerBusqueda({});
    b.ponerOrden(ColumnaOrden::ninguna);
    b.ponerAscendente(true);
}

// Changes the key of the first track in the column, back and forth: what the list shows
// by that column has to be worked out again.
void cambiarClave(Biblioteca& b, ColumnaOrden columna) {
    static int vuelta = 0;
    const bool par = ++vuelta % 2 == 0;
    b.actualizar(b.pistas().front().id, [&](Pista& p) {
        switch (columna) {
        case ColumnaOrden::titulo:
            p.titulo = par ? "Tema número 0" : "Tema número cero";
            break;
        case ColumnaOrden::artista:
            p.artista = par ? "Artista 0" : "Artista cero";
            break;
        case ColumnaOrden::album:
            p.album = par ? "Álbum 0" : "Álbum cero";
            break;
        case ColumnaOrden::genero:
            p.genero = par ? "Deep House" : "House";
            break;
        case ColumnaOrden::bpm:
            p.bpm = par ? 120 : 121;
            break;
        case ColumnaOrden::tono:
            p.tonica = par ? 0 : 1;
            break;
        case ColumnaOrden::duracion:
            p.duracion = par ? 200 : 201;
            break;
        case ColumnaOrden::agregada:
            p.agregada = Fecha{par ? 7.5e8 : 7.4e8};
            break;
        default:
            p.valoracion = par ? 1 : 2;
        }
    });
}

void BM_ListaEntera(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    limpiar(b);
    for (auto _ : estado)
        benchmark::DoNotOptimize(b.lista().data());
}
BENCHMARK(BM_ListaEntera)->Unit(benchmark::kMillisecond);

// The same list as positions, which is what a view of the list reads.
void BM_PosicionesEntera(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    limpiar(b);
    for (auto _ : estado)
        benchmark::DoNotOptimize(b.posicionesLista().data());
}
BENCHMARK(BM_PosicionesEntera)->Unit(benchmark::kMillisecond);

// A keystroke re-reads the list with the new search text. "Tema número 4" matches a tenth
// of the titles; "zq" matches nothing, so every field of every track is searched.
void BM_Busqueda(benchmark::State& estado, const char* texto) {
    Biblioteca& b = biblioteca();
    limpiar(b);
    for (auto _ : estado) {
        b.ponerBusqueda(QString::fromUtf8(texto));
        benchmark::DoNotOptimize(b.posicionesLista().data());
    }
    limpiar(b);
}
BENCHMARK_CAPTURE(BM_Busqueda, una_letra, "t")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Busqueda, titulos, "Tema número 4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Busqueda, nada, "zq")->Unit(benchmark::kMillisecond);

// The first search after the tracks were replaced (a load, an import, a removal): the
// searched texts are made again.
void BM_PrimeraBusqueda(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    limpiar(b);
    for (auto _ : estado) {
        estado.PauseTiming();
        b.ponerBusqueda({});
        b.ponerPistas(std::vector<Pista>(b.pistas()));
        estado.ResumeTiming();
        b.ponerBusqueda("zq");
        benchmark::DoNotOptimize(b.posicionesLista().data());
    }
    limpiar(b);
}
BENCHMARK(BM_PrimeraBusqueda)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The first search after one track's title changed.
void BM_BusquedaTrasCambio(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    limpiar(b);
    for (auto _ : estado) {
        estado.PauseTiming();
        b.ponerBusqueda({});
        cambiarClave(b, ColumnaOrden::titulo);
        estado.ResumeTiming();
        b.ponerBusqueda("zq");
        benchmark::DoNotOptimize(b.posicionesLista().data());
    }
    limpiar(b);
}
BENCHMARK(BM_BusquedaTrasCambio)->Unit(benchmark::kMillisecond)->UseRealTime();

// Typing, one keystroke per iteration, while the list is sorted by a column (0: none).
void BM_Tecla(benchmark::State& estado) {
    static const char* const tecleado[] = {"t",     "te",     "tem",     "tema",
                                           "tema ", "tema 4", "tema 42", "tema 421"};
    Biblioteca& b = biblioteca();
    limpiar(b);
    const auto columna = static_cast<ColumnaOrden>(estado.range(0));
    estado.SetLabel(crudo(columna).toStdString());
    b.ponerOrden(columna);
    benchmark::DoNotOptimize(b.posicionesLista().data());
    size_t k = 0;
    for (auto _ : estado) {
        b.ponerBusqueda(QString::fromUtf8(tecleado[k++ % std::size(tecleado)]));
        benchmark::DoNotOptimize(b.posicionesLista().data());
    }
    limpiar(b);
}
BENCHMARK(BM_Tecla)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// The first sort by a column after one of its keys changed.
void BM_Orden(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    limpiar(b);
    const auto columna = static_cast<ColumnaOrden>(estado.range(0));
    estado.SetLabel(crudo(columna).toStdString());
    b.ponerOrden(columna);
    for (auto _ : estado) {
        estado.PauseTiming();
        cambiarClave(b, columna);
        estado.ResumeTiming();
        benchmark::DoNotOptimize(b.posicionesLista().data());
    }
    limpiar(b);
}
BENCHMARK(BM_Orden)->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list read again, sorted by a column whose keys have not changed.
void BM_OrdenDeNuevo(benchmark::State& estado) {
    Biblioteca& b = biblioteca();
    limpiar(b);
    const auto columna = static_cast<ColumnaOrden>(estado.range(0));
    estado.SetLabel(crudo(columna).toStdString());
    b.ponerOrden(columna);
    for (auto _ : estado)
        benchmark::DoNotOptimize(b.posicionesLista().data());
    limpiar(b);
}
BENCHMARK(BM_OrdenDeNuevo)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    return tarvela::bench::ejecutarConQt(argc, argv);
}
