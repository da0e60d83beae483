// Loading a deck: a 5-minute MP3 never seen before, from the call until the deck can play,
// with the decoding, the analysis and the installation on the main thread reported on
// their own, and the CPU time of all the threads over the load; the same track again, with its
// samples and analysis cached; and one engine tick with four decks playing (the main thread's cost
// of Motor::tick).
//
// The load's two executors are queues the benchmark runs itself on its own thread, so that
// each step is timed alone and nothing waits on a thread hop.

#include "audio/Rutas.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ejecutar.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using Crono = std::chrono::steady_clock;

double msDesde(Crono::time_point t) {
    return std::chrono::duration<double, std::milli>(Crono::now() - t).count();
}

// CPU time of every thread of the process so far, in milliseconds.
double msCPU() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

fs::path carpeta;

// Five minutes of a kick on every beat at 120 BPM over a chord and some noise.
fs::path mp3() {
    const fs::path p = carpeta / "5min.mp3";
    if (!fs::exists(p) &&
        !bench::ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                          "aevalsrc=0.6*sin(2*PI*55*t)*exp(-12*mod(t\\,0.5))"
                          "+0.1*sin(2*PI*220*t)+0.08*sin(2*PI*277*t)+0.05*random(0):"
                          "s=44100:d=300",
                          "-ac", "2", "-c:a", "libmp3lame", "-b:a", "192k", p.string()}))
        std::abort();
    return p;
}

struct Motores {
    std::shared_ptr<bench::ColaMano> principal = std::make_shared<bench::ColaMano>();
    std::shared_ptr<bench::ColaMano> fondo = std::make_shared<bench::ColaMano>();
    double decodificar = 0, analizar = 0;
    std::unique_ptr<Motor> motor;

    Motores() {
        EntornoMotor e;
        e.carpetaDatos = carpeta / "datos";
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        e.principal = principal;
        e.fondo = fondo;
        const ProcesoCarga real = ProcesoCarga::real();
        e.carga.abrir = [this, real](const fs::path& archivo) {
            const auto t = Crono::now();
            auto f = real.abrir(archivo);
            decodificar = msDesde(t);
            return f;
        };
        e.carga.analizar = [this, real](const FuentePCM& f, const fs::path& archivo) {
            const auto t = Crono::now();
            Analisis a = real.analizar(f, archivo);
            analizar = msDesde(t);
            return a;
        };
        motor = std::make_unique<Motor>(std::move(e));
        acoplarAutomix(*motor);
    }

    // Loads the track into deck 0; returns the whole time until it can play, and the CPU
    // time all the threads spent meanwhile (the analysis runs several at once).
    double cargar(const Pista& p, double& instalar, double& cpu) {
        const auto t = Crono::now();
        const double c = msCPU();
        motor->deck(0).cargar(p);
        fondo->ejecutar();
        const auto i = Crono::now();
        principal->ejecutar();
        instalar = msDesde(i);
        const double total = msDesde(t);
        cpu = msCPU() - c;
        if (motor->deck(0).cargando() || !motor->deck(0).analisis()) std::abort();
        return total;
    }
};

Pista pistaMp3() {
    Pista p;
    p.ruta = QString::fromStdString(mp3().string());
    p.duracion = 300;
    return p;
}

void carga(benchmark::State& estado, bool nueva) {
    Motores m;
    const Pista p = pistaMp3();
    double instalar = 0, cpu = 0;
    if (!nueva) m.cargar(p, instalar, cpu);
    double decodificar = 0, analizar = 0, instalacion = 0, cpuTotal = 0;
    for (auto _ : estado) {
        if (nueva) {
            fs::remove(Rutas::cache() / (Rutas::clave(mp3()) + ".pcm"));
            fs::remove_all(Rutas::soporte() / ("analisis" + std::to_string(Analisis::version)));
        }
        estado.SetIterationTime(m.cargar(p, instalar, cpu) / 1000);
        cpuTotal += cpu;
        decodificar += m.decodificar;
        analizar += m.analizar;
        instalacion += instalar;
    }
    const double n = double(estado.iterations());
    estado.counters["decodificar_ms"] = decodificar / n;
    estado.counters["analizar_ms"] = analizar / n;
    estado.counters["instalar_ms"] = instalacion / n;
    estado.counters["cpu_ms"] = cpuTotal / n;
}

void BM_CargarPistaNueva(benchmark::State& e) {
    carga(e, true);
}
void BM_CargarPistaEnCache(benchmark::State& e) {
    carga(e, false);
}
BENCHMARK(BM_CargarPistaNueva)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CargarPistaEnCache)->Unit(benchmark::kMillisecond)->UseManualTime();

// Four decks playing on the machine's own output (PortAudio, or the silent output), while
// the benchmark thread ticks the engine as its timer would.
void BM_TickCuatroDecks(benchmark::State& estado) {
    Motores m;
    const Pista p = pistaMp3();
    for (int i = 0; i < Motor::numDecks; ++i) {
        m.motor->deck(i).cargar(p);
        m.fondo->ejecutar();
        m.principal->ejecutar();
        m.motor->deck(i).reproducir();
    }
    for (auto _ : estado)
        m.motor->tick();
    for (const auto& d : m.motor->decks())
        if (!d->tocando()) estado.SkipWithError("a deck stopped");
}
BENCHMARK(BM_TickCuatroDecks)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    // Caches, data and the track live in a folder of their own, removed at the end.
    char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
    if (!::mkdtemp(plantilla)) return 1;
    tarvela::carpeta = plantilla;
    ::setenv("XDG_CACHE_HOME", (tarvela::carpeta / "cache").c_str(), 1);
    ::setenv("TARVDJ_DATOS", (tarvela::carpeta / "datos").c_str(), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(tarvela::carpeta);
    return 0;
}
