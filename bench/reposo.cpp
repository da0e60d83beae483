// What the program costs while nothing moves, and what its window does to the sound's thread.
// The real engine with its own timers (the 1/60 s tick, the display clock, the video frame
// thread) and the real main window, on a real display: run it under
// `xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench/bench_reposo`, pinned with
// `taskset -c 0,1`, with --benchmark_repetitions=5 for the medians. Decks 1 and 2 hold
// generated clips (a picture and sound), decks 3 and 4 generated tracks; the sound goes to a
// silent output of this program's own, whose thread counts its own page faults.
//
//   reposo/ventana/<layout>    main-thread CPU of the window at rest (everything loaded,
//                              nothing playing), percent of one core (goal: under 2)
//   reposo/vinilo_tocando      the same in "2 platos · Vinilo" with decks 1 and 2 playing
//   reposo/video               CPU of the video engine's threads (the frame thread, its render
//                              threads and its memory helper) with the two clips paused and
//                              no window, percent of one core (goal: under 2); "clips" is the
//                              clip decoders' own
//   reposo/pausa/<scene>/<layout>
//                              the window in each layout with decks 1 and 2 played a second,
//                              then paused and left to settle (a generated visual's decays last
//                              some 2.5 s): "principal" the main thread's CPU, "video" the video
//                              engine's, percent of one core (goals: under 2 each), and the
//                              frames composed per second. Scenes: clip_mp3 (a clip on deck 1,
//                              an MP3 on deck 2), dos_mp3 (an MP3 on each)
//   reposo/tocando/dos_mp3     the same in "Video" with both MP3s playing: the visuals move,
//                              so the engine composes every frame (about 30 a second)
//   reposo/fallosRT            minor page faults the render thread takes per minute with the
//                              window open in "4 platos" and the four decks playing, read by
//                              that thread itself (getrusage, RUSAGE_THREAD) after a warm-up
//                              (goal: 0); "mayores" counts those that read the disk
//   reposo/fallosRT/presion    the same while the system takes the tracks' decoded samples
//                              from the process four times a second, as memory pressure does
//                              (MADV_DONTNEED on every mapped ".pcm": reclaim also unmaps pages
//                              another deck maps, which MADV_PAGEOUT would skip): 0 where they are
//                              locked in memory; where the process may not lock that much,
//                              the keeper maps them again once a second, and a pressure this
//                              steady still makes the render fault between its passes
//
// Each run lasts --segundos=N (10) after a settling second (the paused scenes: five).

#include "app/ventana/VentanaPrincipal.h"
#include "audio/Fallo.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/BusSesion.h"
#include "plataforma/FlujoSilencioso.h"
#include "platosGenerados.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace tarvela {
namespace {

namespace fs = std::filesystem;

double segundos = 10;

bench::CasaTemporal& casa() {
    static bench::CasaTemporal c;
    return c;
}

// One output device, played by the silent backend; after every block its thread reads how
// many page faults it has taken so far.
class ProveedorContado final : public ProveedorAudio {
public:
    std::atomic<long> menores{0}, mayores{0}, bloques{0};

    std::vector<DispositivoSistema> dispositivos() override {
        return {DispositivoSistema{0, "bench", "Salida contada", 2, 0}};
    }
    int salidaPredeterminada() override { return 0; }
    int entradaPredeterminada() override { return -1; }
    std::unique_ptr<FlujoAudio> abrirSalida(int, RellenoAudio relleno) override {
        return std::make_unique<FlujoSilencioso>([this, relleno](float* l, float* r, int n) {
            relleno(l, r, n);
            rusage u{};
            getrusage(RUSAGE_THREAD, &u);
            menores.store(u.ru_minflt, std::memory_order_relaxed);
            mayores.store(u.ru_majflt, std::memory_order_relaxed);
            bloques.fetch_add(1, std::memory_order_relaxed);
        });
    }
    std::unique_ptr<FlujoAudio> abrirEntrada(int, CapturaAudio) override {
        throw Fallo("Sin entradas");
    }
};

ProveedorContado& proveedor() {
    static ProveedorContado p;
    return p;
}

// The files on decks 1 and 2 of the scenes: the generated clip, and the generated tracks'
// sound as MP3s.
constexpr const char* clip = "pista-b.mp4";
constexpr const char* mp3a = "pista-a.mp3";
constexpr const char* mp3b = "pista-b.mp3";

struct Escena {
    std::unique_ptr<Motor> motor;
    std::array<std::string, 2> enPlatos{clip, clip};

    Escena() {
        EntornoMotor e;
        e.carpetaDatos = casa().raiz / "datos";
        fs::create_directories(*e.carpetaDatos);
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.audio = &proveedor();
        e.mostrarArchivo = [](const fs::path&) {};
        motor = std::make_unique<Motor>(std::move(e));
        acoplarAutomix(*motor);
        bench::cargarPistasGeneradas(*motor, carpeta(), {clip, clip, "pista-a.wav", "pista-a.wav"});
        for (const auto& [desde, hacia] : {std::pair{"pista-a.wav", mp3a}, {clip, mp3b}}) {
            const std::string orden = "ffmpeg -v error -y -i '" + (carpeta() / desde).string() +
                                      "' -vn -c:a libmp3lame -b:a 192k '" +
                                      (carpeta() / hacia).string() + "'";
            if (std::system(orden.c_str()) != 0) std::exit(1);
        }
        motor->ponerDisposicion(Disposicion::vinilo);
    }

    static fs::path carpeta() { return casa().raiz / "pistas"; }

    // Decks 1 and 2 hold these files (loaded only where they hold another).
    void platos(const char* uno, const char* dos) {
        const std::array<const char*, 2> archivos{uno, dos};
        for (int i = 0; i < 2; ++i) {
            if (enPlatos[size_t(i)] == archivos[size_t(i)]) continue;
            Deck& d = motor->deck(i);
            d.pausar(false);
            cargarPista(d, QString::fromStdString((carpeta() / archivos[size_t(i)]).string()));
            if (!esperarCarga(d)) {
                std::fprintf(stderr, "No se cargó %s en el plato %d\n", archivos[size_t(i)], i + 1);
                std::exit(1);
            }
            enPlatos[size_t(i)] = archivos[size_t(i)];
        }
    }
};

std::unique_ptr<Escena> laEscena;
Escena& escena() {
    if (!laEscena) laEscena = std::make_unique<Escena>();
    return *laEscena;
}

// Runs the event loop for s seconds.
void esperar(double s) {
    QEventLoop bucle;
    QTimer::singleShot(int(s * 1000), Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// The main window over the scene's engine in that layout, shown; none (the benchmark skipped)
// when the display does not show it.
std::unique_ptr<VentanaPrincipal> ventanaEn(benchmark::State& estado, Disposicion d) {
    Escena& e = escena();
    e.motor->ponerDisposicion(d);
    auto v = std::make_unique<VentanaPrincipal>(*e.motor);
    if (bench::mostrarVentana(*v)) return v;
    estado.SkipWithError("la ventana no se mostró");
    return nullptr;
}

// Main-thread CPU over `segundos` of the event loop, percent of one core; the run's length.
void medirPrincipal(benchmark::State& estado) {
    QElapsedTimer reloj;
    reloj.start();
    const double t0 = bench::cpuHilo();
    esperar(segundos);
    const double s = double(reloj.nsecsElapsed()) * 1e-9;
    estado.SetIterationTime(s);
    estado.counters["nucleo_pct"] = 100 * (bench::cpuHilo() - t0) / s;
}

void tocar(Escena& e, std::initializer_list<int> platos, bool si) {
    for (int i : platos) {
        Deck& d = e.motor->deck(i);
        if (si) {
            d.buscar(1);
            d.reproducir();
        } else {
            d.pausar(false);
        }
    }
}

void BM_Ventana(benchmark::State& estado) {
    const auto d = static_cast<Disposicion>(estado.range(0));
    estado.SetLabel(textoCrudo(d).toStdString());
    escena().platos(clip, clip);
    const auto v = ventanaEn(estado, d);
    if (!v) return;
    esperar(1);
    for (auto _ : estado)
        medirPrincipal(estado);
}

// Decks 1 and 2 hold `uno` and `dos`, the window in that layout. They play a second, then play
// on or, `enPausa`, are paused and left five seconds to settle (a generated visual's decays
// last some 2.5 s); then `medir` runs.
void platosEn(benchmark::State& estado, Disposicion d, const char* uno, const char* dos,
              bool enPausa, void (*medir)(benchmark::State&)) {
    Escena& e = escena();
    e.platos(uno, dos);
    const auto v = ventanaEn(estado, d);
    if (!v) return;
    tocar(e, {0, 1}, true);
    esperar(1);
    if (enPausa) {
        tocar(e, {0, 1}, false);
        esperar(5);
    }
    for (auto _ : estado)
        medir(estado);
    tocar(e, {0, 1}, false);
}

void BM_ViniloTocando(benchmark::State& estado) {
    platosEn(estado, Disposicion::vinilo, clip, clip, false, medirPrincipal);
}

double cpuVideo() {
    return bench::cpuHilos("dj.video") + bench::cpuHilos("dj.render") +
           bench::cpuHilos("dj.memoria");
}

void BM_Video(benchmark::State& estado) {
    Escena& e = escena();
    e.platos(clip, clip);
    // No window: the clips loaded on decks 1 and 2 are what asks for frames.
    e.motor->ponerDisposicion(Disposicion::vinilo);
    esperar(1);
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        const double v0 = cpuVideo(), c0 = bench::cpuHilos("dj.clip");
        esperar(segundos);
        const double s = double(reloj.nsecsElapsed()) * 1e-9;
        estado.SetIterationTime(s);
        estado.counters["nucleo_pct"] = 100 * (cpuVideo() - v0) / s;
        estado.counters["clips_pct"] = 100 * (bench::cpuHilos("dj.clip") - c0) / s;
    }
}

// Main-thread and video-engine CPU over `segundos` of the event loop, percent of one core,
// and the frames the engine composed per second; the run's length.
void medirPrincipalYVideo(benchmark::State& estado) {
    VideoMotor& video = escena().motor->video();
    QElapsedTimer reloj;
    reloj.start();
    const double p0 = bench::cpuHilo(), v0 = cpuVideo();
    const long c0 = video.compuestos();
    esperar(segundos);
    const double s = double(reloj.nsecsElapsed()) * 1e-9;
    estado.SetIterationTime(s);
    estado.counters["principal_pct"] = 100 * (bench::cpuHilo() - p0) / s;
    estado.counters["video_pct"] = 100 * (cpuVideo() - v0) / s;
    estado.counters["cuadros_s"] = double(video.compuestos() - c0) / s;
}

// Paused in the layout of the range, once settled.
void BM_Pausa(benchmark::State& estado, const char* uno, const char* dos) {
    const auto d = static_cast<Disposicion>(estado.range(0));
    estado.SetLabel(textoCrudo(d).toStdString());
    platosEn(estado, d, uno, dos, true, medirPrincipalYVideo);
}

void BM_Tocando(benchmark::State& estado) {
    platosEn(estado, Disposicion::video, mp3a, mp3b, false, medirPrincipalYVideo);
}

// Every page of the mapped ".pcm" files unmapped from the process, as reclaim would (the
// file's pages stay in the page cache: reading them again is a minor fault).
void quitarMuestras() {
    std::ifstream mapas("/proc/self/maps");
    std::string linea;
    while (std::getline(mapas, linea)) {
        if (!linea.ends_with(".pcm")) continue;
        std::istringstream campos(linea);
        uintptr_t desde = 0, hasta = 0;
        char guion = 0;
        campos >> std::hex >> desde >> guion >> hasta;
        (void)::madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_DONTNEED);
    }
}

// Takes the samples away four times a second while it lives.
class Presion {
public:
    Presion()
        : hilo_([this] {
              while (!fin_.load()) {
                  quitarMuestras();
                  std::this_thread::sleep_for(std::chrono::milliseconds(250));
              }
          }) {}
    ~Presion() {
        fin_.store(true);
        hilo_.join();
    }

private:
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

void BM_FallosRT(benchmark::State& estado, bool conPresion) {
    Escena& e = escena();
    e.platos(clip, clip);
    const auto v = ventanaEn(estado, Disposicion::cuatro);
    if (!v) return;
    tocar(e, {0, 1, 2, 3}, true);
    // Warm-up: every deck has played a while and every view has drawn.
    esperar(3);
    ProveedorContado& p = proveedor();
    std::unique_ptr<Presion> presion;
    if (conPresion) presion = std::make_unique<Presion>();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        const long m0 = p.menores.load(), M0 = p.mayores.load(), b0 = p.bloques.load();
        esperar(segundos);
        const double minutos = double(reloj.nsecsElapsed()) * 1e-9 / 60;
        if (p.bloques.load() == b0) {
            estado.SkipWithError("la salida no pidió sonido");
            break;
        }
        estado.SetIterationTime(minutos * 60);
        estado.counters["fallos_min"] = double(p.menores.load() - m0) / minutos;
        estado.counters["mayores_min"] = double(p.mayores.load() - M0) / minutos;
    }
    presion.reset();
    tocar(e, {0, 1, 2, 3}, false);
}

// Every benchmark here is one run that times itself.
void unaMedida(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Ventana)->Name("reposo/ventana")->DenseRange(0, 6)->Apply(unaMedida);
BENCHMARK(BM_ViniloTocando)->Name("reposo/vinilo_tocando")->Apply(unaMedida);
BENCHMARK(BM_Video)->Name("reposo/video")->Apply(unaMedida);
BENCHMARK_CAPTURE(BM_Pausa, clipYMP3, clip, mp3a)
    ->Name("reposo/pausa/clip_mp3")
    ->DenseRange(0, 6)
    ->Apply(unaMedida);
BENCHMARK_CAPTURE(BM_Pausa, dosMP3, mp3a, mp3b)
    ->Name("reposo/pausa/dos_mp3")
    ->DenseRange(0, 6)
    ->Apply(unaMedida);
BENCHMARK(BM_Tocando)->Name("reposo/tocando/dos_mp3")->Apply(unaMedida);
BENCHMARK_CAPTURE(BM_FallosRT, sinPresion, false)->Name("reposo/fallosRT")->Apply(unaMedida);
BENCHMARK_CAPTURE(BM_FallosRT, presion, true)->Name("reposo/fallosRT/presion")->Apply(unaMedida);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    // As the program itself starts.
    tarvela::noLanzarBusDeSesion();
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--segundos=", 11) == 0) {
            tarvela::segundos = std::atof(argv[i] + 11);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    return tarvela::bench::correrConVentanas(argc, argv, tarvela::casa().raiz,
                                             [] { tarvela::laEscena.reset(); });
}
