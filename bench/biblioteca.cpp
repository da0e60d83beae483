// Loading, saving and indexing a library of 100,000 generated tracks.

#include "library/Biblioteca.h"
#include "bibliotecaGenerada.h"
#include "ejecutar.h"
#include "medida.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tarvela {
namespace {

using bench::entorno;
namespace fs = std::filesystem;

// The load in a process of its own, started for it, so that its peak memory is that of a
// program that loads the library and nothing else: "--cargar <folder> <result file>" writes
// the milliseconds the load took, the process's peak resident memory in MiB and the
// processor time of all its threads in milliseconds (start-up included).
int cargarSolo(const char* carpeta, const char* resultado) {
    const auto inicio = std::chrono::steady_clock::now();
    {
        Biblioteca b{fs::path(carpeta)};
        benchmark::DoNotOptimize(b.pistas().data());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
                .count();
        rusage uso{};
        ::getrusage(RUSAGE_SELF, &uso);
        const auto msDe = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        std::ofstream(resultado) << ms << ' ' << static_cast<double>(uso.ru_maxrss) / 1024 << ' '
                                 << msDe(uso.ru_utime) + msDe(uso.ru_stime) << '\n';
    }
    return 0;
}

void BM_CargarBiblioteca(benchmark::State& estado) {
    const fs::path carpeta = entorno().carpeta;
    const fs::path resultado = carpeta / "carga.txt";
    double pico = 0, procesador = 0, menor = 1e300;
    for (auto _ : estado) {
        if (!bench::ejecutar({"/proc/self/exe", "--cargar", carpeta.string(), resultado.string()}))
            estado.SkipWithError("la carga falló");
        double ms = 0, mib = 0, cpu = 0;
        std::ifstream(resultado) >> ms >> mib >> cpu;
        estado.SetIterationTime(ms / 1000);
        pico = std::max(pico, mib);
        procesador += cpu;
        menor = std::min(menor, ms);
    }
    estado.counters["bytes"] = static_cast<double>(fs::file_size(carpeta / "biblioteca2.json"));
    estado.counters["picoMiB"] = pico;
    estado.counters["minimoMs"] = menor;
    estado.counters["cpuMs"] = procesador / static_cast<double>(estado.iterations());
}
BENCHMARK(BM_CargarBiblioteca)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_GuardarBiblioteca(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    for (auto _ : estado)
        b.guardarYa();
}
BENCHMARK(BM_GuardarBiblioteca)->Unit(benchmark::kMillisecond)->UseRealTime();

// The delayed save's timer, fired by hand: the save's main-thread part runs inside disparar(),
// as it would in one event of the real timer.
class TemporizadorMano final : public Temporizador {
public:
    void programar(std::chrono::milliseconds, std::function<void()> trabajo) override {
        cola_.enviar(std::move(trabajo));
    }
    void disparar() { cola_.ejecutar(); }

private:
    bench::ColaMano cola_;
};

// What one delayed save cost: the main thread's CPU time from the change until control goes
// back to the event loop when the save falls due ("mano"); the same plus the main thread's
// share of the hand-backs until the file is written ("manoTotal": the events run while
// waiting, idle passes included); the CPU time of the background writer ("fondo"); the wall
// time from the save falling due to its result being back on the main thread ("total").
struct CostoGuardado {
    double mano = 0, manoTotal = 0, fondo = 0, total = 0;

    // One change (a rating of the i-th track) and its delayed save.
    void medir(Biblioteca& b, TemporizadorMano& temporizador, size_t i) {
        const double cpu0 = bench::cpuHilo();
        b.actualizar(entorno().pistas[i % entorno().pistas.size()].id,
                     [&](Pista& p) { p.valoracion = static_cast<int>(i % 6); });
        const auto t0 = std::chrono::steady_clock::now();
        const double fondo0 = bench::cpuHilos("dj.guardado");
        temporizador.disparar();
        const double cpu1 = bench::cpuHilo();
        ultimo = cpu1 - cpu0;
        mano += ultimo;
        manoTotal += ultimo;
        while (b.cambiosSinGuardar()) {
            const double antes = bench::cpuHilo();
            QCoreApplication::processEvents();
            manoTotal += bench::cpuHilo() - antes;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        fondo += bench::cpuHilos("dj.guardado") - fondo0;
    }
    void informar(benchmark::State& estado) const {
        const auto n = static_cast<double>(estado.iterations());
        estado.counters["manoTotalMs"] = 1000 * manoTotal / n;
        estado.counters["fondoMs"] = 1000 * fondo / n;
        estado.counters["totalMs"] = 1000 * total / n;
    }
    double ultimo = 0;
};

// A save after others, as most are: the time is "mano".
void BM_GuardadoDiferido(benchmark::State& estado) {
    const auto temporizador = std::make_shared<TemporizadorMano>();
    Biblioteca b(entorno().carpeta, temporizador);
    CostoGuardado sinMedir, costo;
    sinMedir.medir(b, *temporizador, 0);
    size_t i = 1;
    for (auto _ : estado) {
        costo.medir(b, *temporizador, i);
        estado.SetIterationTime(costo.ultimo);
        i += 7919;
    }
    costo.informar(estado);
}
BENCHMARK(BM_GuardadoDiferido)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The first save after the library was read.
void BM_PrimerGuardadoDiferido(benchmark::State& estado) {
    CostoGuardado costo;
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto temporizador = std::make_shared<TemporizadorMano>();
        Biblioteca b(entorno().carpeta, temporizador);
        estado.ResumeTiming();
        costo.medir(b, *temporizador, 0);
        estado.SetIterationTime(costo.ultimo);
    }
    costo.informar(estado);
}
BENCHMARK(BM_PrimerGuardadoDiferido)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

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
    if (argc == 4 && std::strcmp(argv[1], "--cargar") == 0) {
        QCoreApplication app(argc, argv);
        return tarvela::cargarSolo(argv[2], argv[3]);
    }
    return tarvela::bench::ejecutarConQt(argc, argv);
}
