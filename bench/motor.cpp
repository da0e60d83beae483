// Starting the engine over a library of 100,000 tracks: from construction to the end of its
// first tick, and the library load alone for its share. The sound system is the machine's
// own (PortAudio, or the silent output without a sound card); its one-time start-up, paid
// by the first engine of the process only, is reported on its own.

#include "decks/Motor.h"
#include "audio/Dispositivos.h"
#include "automix/Automix.h"
#include "bibliotecaGenerada.h"
#include "library/Biblioteca.h"
#include "plataforma/AlmacenAjustes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace tarvela {
namespace {

using bench::entorno;
using Crono = std::chrono::steady_clock;

double segundosDesde(Crono::time_point t) {
    return std::chrono::duration<double>(Crono::now() - t).count();
}

EntornoMotor entornoBench(std::filesystem::path carpeta) {
    EntornoMotor e;
    e.carpetaDatos = std::move(carpeta);
    // The user's settings file stays out of it.
    e.ajustes = std::make_shared<AlmacenMemoria>();
    e.temporizador = false;
    return e;
}

void motorHastaPrimerTick(benchmark::State& estado, const std::filesystem::path& carpeta) {
    for (auto _ : estado) {
        const auto t = Crono::now();
        auto m = std::make_unique<Motor>(entornoBench(carpeta));
        acoplarAutomix(*m);
        m->tick();
        estado.SetIterationTime(segundosDesde(t));
        benchmark::DoNotOptimize(m->ultimoPaso());
    }
}
void BM_MotorHastaPrimerTick(benchmark::State& estado) {
    motorHastaPrimerTick(estado, entorno().carpeta);
}
BENCHMARK(BM_MotorHastaPrimerTick)->Unit(benchmark::kMillisecond)->UseManualTime();

// The engine's own share: the same over an empty library.
void BM_MotorBibliotecaVacia(benchmark::State& estado) {
    const std::filesystem::path vacia = entorno().carpeta / "vacia";
    std::filesystem::create_directories(vacia);
    motorHastaPrimerTick(estado, vacia);
}
BENCHMARK(BM_MotorBibliotecaVacia)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SoloBiblioteca(benchmark::State& estado) {
    for (auto _ : estado) {
        const auto t = Crono::now();
        auto b = std::make_unique<Biblioteca>(entorno().carpeta);
        estado.SetIterationTime(segundosDesde(t));
        benchmark::DoNotOptimize(b->pistas().data());
    }
}
BENCHMARK(BM_SoloBiblioteca)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    // The library file is written before anything is timed.
    tarvela::bench::entorno();
    const auto t = tarvela::Crono::now();
    const auto dispositivos = tarvela::Dispositivos::todos();
    std::printf("Arranque del sistema de sonido (una vez por proceso): %.1f ms, %zu dispositivos\n",
                1000 * tarvela::segundosDesde(t), dispositivos.size());
    return tarvela::bench::ejecutarConQt(argc, argv);
}
