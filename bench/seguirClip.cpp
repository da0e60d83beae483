// A deck's clip following the deck, through the whole engine: a 1920 × 1080 H.264 clip
// (30 fps, a keyframe every second, with its sound) loaded into deck 0 and played by the
// machine's own output (PortAudio, or the silent output without a sound card), the benchmark
// thread ticking the engine 60 times a second as its timer would, and a frame thread
// composing 30 frames a second (program 1280 × 720). The whole program runs on two cores,
// as on the two-core machines the engine is sized for.
//
// - seguir/normal: 20 s at normal speed. "nucleo_%" is the share of one core the clip's
//   decoder thread takes (its CPU time: decoding and scaling to the program size, over the
//   time played; goal under 30 %). "retraso_p50_ms" and "retraso_p99_ms": at every tick, how
//   far the start of the frame on screen lies behind the deck's heard position (a frame
//   lasts 33 ms and is composed every 33 ms, so up to about 67 ms is in step).
// - seguir/busqueda: 40 jumps of the paused deck to scattered times (most between
//   keyframes): from the deck's jump until a composed frame shows the frame of that time;
//   mean, 90th percentile and worst, in ms (wall clock; goal under 100 ms). "listo_p50_ms":
//   the median time until the player holds that frame, the decoder's share of the wait (the
//   rest is the wait for the composed frame, which the player asks for as soon as it holds
//   the picture, as in the engine). "cpu_listo_ms" and "cpu_ms": the decoder
//   thread's mean CPU time per jump until then and until the frame is composed (it goes on
//   filling its read-ahead meanwhile): what the jump costs on a machine with nothing else to
//   run, where the wall-clock times come near it.
// - seguir/carga: as seguir/normal, while deck 1 loads one track after another and each is
//   decoded and analysed, on the engine's own background threads (what a DJ's loading of
//   an unanalysed track causes). "cargas" counts the loads finished in the 20 s.

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/ProcesoCarga.h"
#include "decks/VideoMotor.h"
#include "ejecutar.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/Reloj.h"
#include "plataforma/ReproductorClip.h"
#include "video/RitmoCuadros.h"
#include "video/SalidaReproductor.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using Crono = std::chrono::steady_clock;

constexpr double fps = 30;
constexpr double duracion = 40;

fs::path carpeta;

// The words of a command line (none of them holds a space).
std::vector<std::string> palabras(const std::string& linea) {
    std::vector<std::string> v;
    std::istringstream in(linea);
    for (std::string w; in >> w;)
        v.push_back(w);
    return v;
}

fs::path clip() {
    const fs::path p = carpeta / "clip1080.mov";
    const std::string d = std::to_string(duracion);
    if (!fs::exists(p) &&
        !bench::ejecutar(palabras(
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=30:d=" + d +
            " -f lavfi -i sine=frequency=220:sample_rate=44100:d=" + d +
            " -c:v libx264 -preset veryfast -g 30 -keyint_min 30 -sc_threshold 0 -bf 2 -b:v 8M"
            " -pix_fmt yuv420p -c:a pcm_s16le -ac 2 " +
            p.string())))
        std::abort();
    return p;
}

// Background jobs: run by hand while the scene is set up (the clip's load; the sampler's
// kits are dropped), then, once `enHilos` is set, on the engine's real background threads.
class FondoEscena final : public Ejecutor {
public:
    void enviar(std::function<void()> trabajo) override {
        if (enHilos)
            hilos_.enviar(std::move(trabajo));
        else
            mano.enviar(std::move(trabajo));
    }
    void ejecutar() { mano.ejecutar(); }

    bench::ColaMano mano;
    std::atomic<bool> enHilos{false};

private:
    EjecutorFondo hilos_;
};

// The engine with the clip loaded into deck 0, its frame thread composing.
struct Escena {
    std::shared_ptr<bench::ColaMano> principal = std::make_shared<bench::ColaMano>();
    std::shared_ptr<FondoEscena> fondo = std::make_shared<FondoEscena>();
    std::unique_ptr<Motor> motor;
    std::unique_ptr<RitmoCuadros> cuadros;
    std::shared_ptr<SalidaReproductor> salida;
    Crono::time_point proximo = Crono::now();

    Escena() {
        EntornoMotor e;
        e.carpetaDatos = carpeta / "datos";
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        e.principal = principal;
        e.fondo = fondo;
        // The clip's sound is decoded as any track's; its analysis is not what is measured.
        // Other tracks are analysed for real.
        e.carga.analizar = [clip = clip()](const FuentePCM& f, const fs::path& archivo) {
            if (archivo != clip) return ProcesoCarga::real().analizar(f, archivo);
            Analisis a;
            a.duracion = duracion;
            a.finAudible = duracion;
            return a;
        };
        motor = std::make_unique<Motor>(std::move(e));
        fondo->mano.trabajos.clear(); // the sampler's kits
        Pista p;
        p.ruta = QString::fromStdString(clip().string());
        p.duracion = duracion;
        p.esVideo = true;
        deck().cargar(p);
        fondo->ejecutar();
        principal->ejecutar();
        if (deck().cargando() || !motor->video().canal(0).player) std::abort();
        motor->video().canal(0).player->esperarInactivo();
        salida = std::dynamic_pointer_cast<SalidaReproductor>(motor->video().canal(0).salida());
        VideoMotor& v = motor->video();
        cuadros = std::make_unique<RitmoCuadros>("dj.video", std::chrono::microseconds(33'333),
                                                 [&v] { v.cuadro(); });
    }
    ~Escena() {
        cuadros.reset();
        fondo->ejecutar(); // players let go run down while the engine's clock exists
        motor.reset();
    }

    Deck& deck() { return motor->deck(0); }

    // Waits for the next 1/60 s slot and ticks the engine there.
    void tick() {
        proximo += std::chrono::microseconds(16'667);
        std::this_thread::sleep_until(proximo);
        motor->tick();
        principal->ejecutar();
    }
};

// Tracks for deck 1 to load beside the clip: three minutes of a tone over noise with a kick
// on every beat (128 BPM), two of them.
fs::path fuentePista(int k) {
    const fs::path p = carpeta / ("pista" + std::to_string(k) + ".mp3");
    const double f = 110 * std::pow(2.0, k * 7 / 12.0);
    if (!fs::exists(p) &&
        !bench::ejecutar(
            palabras("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=" + std::to_string(f) +
                     ":duration=180 -f lavfi -i anoisesrc=duration=180:amplitude=0.05:seed=" +
                     std::to_string(k) +
                     " -f lavfi -i aevalsrc=sin(2*PI*55*t)*exp(-30*mod(t\\,0.46875)):duration=180"
                     " -filter_complex amix=inputs=3 -ar 44100 -ac 2 -c:a libmp3lame -b:a 192k " +
                     p.string())))
        std::abort();
    return p;
}

// The next load's file: a name of its own in the whole run (a link to one of the two tracks),
// so that nothing comes from the caches and every load is decoded and analysed afresh.
fs::path pista() {
    static int n = 0;
    ++n;
    const fs::path p = carpeta / ("carga" + std::to_string(n) + ".mp3");
    std::error_code ec;
    fs::create_hard_link(fuentePista(n % 2), p, ec);
    if (ec) std::abort();
    return p;
}

// `cargar`: deck 1 loads a new track whenever the last has finished (seguir/carga).
void seguir(benchmark::State& estado, bool cargar) {
    for (auto _ : estado) {
        if (cargar) {
            fuentePista(0);
            fuentePista(1);
        }
        Escena s;
        int cargas = 0;
        const auto cargarOtra = [&] {
            Pista p;
            p.ruta = QString::fromStdString(pista().string());
            s.motor->deck(1).cargar(p);
        };
        if (cargar) {
            s.fondo->enHilos = true;
            cargarOtra();
        }
        s.deck().buscar(2);
        for (int i = 0; i < 30; ++i)
            s.tick();
        const double c0 = bench::cpuHilos("dj.clip");
        const auto inicio = Crono::now();
        s.deck().reproducir();
        std::vector<double> retraso;
        s.proximo = Crono::now();
        for (int k = 0; k < 20 * 60; ++k) {
            s.tick();
            if (const auto t = s.salida->tiempoMostrado())
                retraso.push_back(1000 * (s.deck().posicionAhora() - *t));
            if (cargar && !s.motor->deck(1).cargando()) {
                ++cargas;
                cargarOtra();
            }
        }
        const double jugado = std::chrono::duration<double>(Crono::now() - inicio).count();
        estado.SetIterationTime(jugado);
        estado.counters["nucleo_%"] = 100 * (bench::cpuHilos("dj.clip") - c0) / jugado;
        estado.counters["retraso_p50_ms"] = bench::percentil(retraso, 0.5);
        estado.counters["retraso_p99_ms"] = bench::percentil(retraso, 0.99);
        if (cargar) estado.counters["cargas"] = cargas;
        if (!s.deck().tocando()) estado.SkipWithError("the deck stopped");
        // The last load finishes before the engine goes.
        while (cargar && s.motor->deck(1).cargando())
            s.tick();
    }
}

void BM_Seguir(benchmark::State& estado) {
    seguir(estado, false);
}
BENCHMARK(BM_Seguir)
    ->Name("seguir/normal")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_Busqueda(benchmark::State& estado) {
    std::vector<double> ms, msListo;
    double cpu = 0, cpuListo = 0;
    std::mt19937 azar(3);
    std::uniform_real_distribution<double> destino(0.5, duracion - 1);
    for (auto _ : estado) {
        Escena s;
        // The frame thread also listens for a jump's picture, as the engine's own does.
        VideoMotor& v = s.motor->video();
        s.cuadros.reset();
        s.cuadros = std::make_unique<RitmoCuadros>(
            "dj.video", std::chrono::microseconds(33'333), [&v] { v.cuadro(); }, v.avisoCuadro());
        for (int i = 0; i < 30; ++i)
            s.tick();
        for (int i = 0; i < 40; ++i) {
            const double t = destino(azar);
            const double cuadro = std::floor(t * fps + 1e-6) / fps;
            const double c0 = bench::cpuHilos("dj.clip");
            const auto t0 = Crono::now();
            s.deck().buscar(t);
            s.proximo = Crono::now();
            bool listo = false;
            for (;;) {
                if (!listo) {
                    const auto c = s.salida->reproductor()->cuadroPara(s.motor->reloj().monotono());
                    if (c.imagen && std::abs(c.tiempo - cuadro) < 1e-3) {
                        listo = true;
                        msListo.push_back(
                            std::chrono::duration<double, std::milli>(Crono::now() - t0).count());
                        cpuListo += 1000 * (bench::cpuHilos("dj.clip") - c0);
                    }
                }
                const auto m = s.salida->tiempoMostrado();
                if (m && std::abs(*m - cuadro) < 1e-3) break;
                if (Crono::now() >= s.proximo + std::chrono::microseconds(16'667))
                    s.tick();
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Crono::now() - t0).count());
            cpu += 1000 * (bench::cpuHilos("dj.clip") - c0);
            // Settled before the next jump.
            for (int k = 0; k < 6; ++k)
                s.tick();
        }
        estado.SetIterationTime(1);
    }
    double suma = 0;
    for (double m : ms)
        suma += m;
    estado.counters["media_ms"] = suma / double(ms.size());
    estado.counters["p90_ms"] = bench::percentil(ms, 0.9);
    estado.counters["max_ms"] = bench::percentil(ms, 1.0);
    estado.counters["cpu_ms"] = cpu / double(ms.size());
    estado.counters["listo_p50_ms"] = bench::percentil(msListo, 0.5);
    estado.counters["cpu_listo_ms"] = cpuListo / double(msListo.size());
}
BENCHMARK(BM_Busqueda)->Name("seguir/busqueda")->UseManualTime()->Iterations(1);

void BM_SeguirCarga(benchmark::State& estado) {
    seguir(estado, true);
}
BENCHMARK(BM_SeguirCarga)
    ->Name("seguir/carga")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    // Caches, data and the clip live in a folder of their own, removed at the end.
    char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
    if (!::mkdtemp(plantilla)) return 1;
    tarvela::carpeta = plantilla;
    ::setenv("XDG_CACHE_HOME", (tarvela::carpeta / "cache").c_str(), 1);
    ::setenv("TARVDJ_DATOS", (tarvela::carpeta / "datos").c_str(), 1);
    tarvela::bench::dosNucleos();
    // The logo's name is drawn with a font: a GUI application, without a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(tarvela::carpeta);
    return 0;
}
