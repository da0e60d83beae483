// Cost of the sixteen video effects at 1280 × 720: each frame the slot's processor builds the
// effect's recipe (Echo AV and Reverb AV also render their feedback picture) and the recipe
// is rendered into a frame buffer, on one thread and on a pool of two. The deck plays at
// 120 BPM with 30 frames a second and moderate levels, so pulses, hits and blobs come and go
// as they would live.
//
// Last, a whole program frame of the video engine (VideoMotor::cuadro): two channels showing
// clips (a new decoded picture every frame), one effect on each (Kaleidoscope, Strobe AV), the
// crossfader in the middle, a text layer over the program, and the two 640 × 360 channel
// pictures.
//
// Run under `taskset -c 0` for one core and `taskset -c 0,1` for the two-core machine the
// video engine is sized for. Times are wall-clock per frame; the CPU counter is the time of
// every thread of the process.

#include "decks/Deck.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "foto.h"
#include "plataforma/AlmacenAjustes.h"
#include "video/ProcesadorVisual.h"
#include "video/UtilVideo.h"
#include "video/VideoMotor.h"
#include "video/imagen/ContextoRender.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvela;

constexpr int W = 1280, H = 720;
const Tamano cuadro{W, H};

// Levels that move with the frame.
NivelesAudio niveles(int cuadroN) {
    NivelesAudio n;
    for (std::size_t i = 0; i < n.espectro.size(); ++i)
        n.espectro[i] = float(0.5 + 0.4 * std::sin(0.3 * cuadroN + 0.7 * double(i)));
    n.graves = n.espectro[2];
    n.medios = n.espectro[12];
    n.agudos = n.espectro[25];
    n.total = 0.5f;
    return n;
}

struct Reloj {
    int n = 0;
    double t() const { return 100 + n / 30.0; }
    double beat() const { return n / 15.0; } // 120 BPM at 30 frames a second
};

void efecto(benchmark::State& estado, EfectoVisual ef, int hilos) {
    ContextoRender ctx(hilos);
    ProcesadorVisual proc(&ctx);
    const Imagen a = bench::foto(W, H, 0);
    auto destino = BufferBGRA::crear(W, H);
    Reloj r;
    // The first frames allocate (the context's scratch memory, the feedback pictures'
    // two blocks); what is timed is the frames after, as the engine runs them.
    for (; r.n < 3; ++r.n)
        ctx.renderizar(proc.aplicar(a, ef, 1, 0.5, r.beat(), niveles(r.n), r.t(), cuadro),
                       UtilVideo::rect(cuadro), *destino);
    for (auto _ : estado) {
        const Imagen i = proc.aplicar(a, ef, 1, 0.5, r.beat(), niveles(r.n), r.t(), cuadro);
        ctx.renderizar(i, UtilVideo::rect(cuadro), *destino);
        benchmark::DoNotOptimize(destino->datos());
        benchmark::ClobberMemory();
        ++r.n;
    }
    estado.counters["hilos"] = ctx.hilos();
}

// A clip as its decoder hands it over: a new picture of the frame size at every frame.
class Clip : public SalidaClip {
public:
    explicit Clip(int semilla)
        : cuadros_{bench::foto(W, H, semilla), bench::foto(W, H, semilla + 40)} {}
    std::optional<Imagen> cuadroNuevo(double) override { return cuadros_[n_++ % 2]; }

private:
    Imagen cuadros_[2];
    int n_ = 0;
};

void programa(benchmark::State& estado, int hilos) {
    char plantilla[] = "/tmp/tarvela-bench-efectos-XXXXXX";
    const std::filesystem::path carpeta(mkdtemp(plantilla));
    {
        EntornoMotor entorno;
        entorno.carpetaDatos = carpeta;
        entorno.ajustes = std::make_shared<AlmacenMemoria>();
        entorno.temporizador = false; // the benchmark composes the frames
        entorno.hilosVideo = hilos;
        Motor m(std::move(entorno));
        m.ponerDisposicion(Disposicion::video);
        m.ponerCrossfader(0);
        VideoMotor& v = m.video();
        const EfectoVisual efectos[2] = {EfectoVisual::kaleidoscope, EfectoVisual::strobeAV};
        for (int i : {0, 1}) {
            v.canal(i).ponerSalida(std::make_shared<Clip>(91 * i));
            Deck::SlotsVisuales s = m.deck(i).visuales();
            s[0] = SlotVisual{efectos[i], true, 1.0, 0.5};
            m.deck(i).ponerVisuales(s);
        }
        CapaTexto capa;
        capa.texto = QStringLiteral("Tarvela DJ");
        capa.fuente = QStringLiteral("DejaVu Sans Bold");
        v.ponerCapasTexto({capa});
        m.tick();
        for (int k = 0; k < 3; ++k)
            v.cuadro(); // pools, render context, the channels' first pictures
        for (auto _ : estado) {
            v.cuadro();
            benchmark::DoNotOptimize(v.ultimoBuffer(VideoMotor::Fuente::master()).get());
        }
        estado.counters["hilos"] = hilos;
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
}

} // namespace

int main(int argc, char** argv) {
    for (EfectoVisual ef : ValoresCrudos<EfectoVisual>::casos)
        for (int h : {1, 2}) {
            const std::string nombre = std::string("efecto/") +
                                       std::string(ValoresCrudos<EfectoVisual>::texto(ef)) +
                                       "/hilos:" + std::to_string(h);
            benchmark::RegisterBenchmark(nombre.c_str(),
                                         [ef, h](benchmark::State& s) { efecto(s, ef, h); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
        }
    for (int h : {1, 2})
        benchmark::RegisterBenchmark(
            ("programa/clipsEfectosTexto/hilos:" + std::to_string(h)).c_str(),
            [h](benchmark::State& s) { programa(s, h); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    // The text layer is drawn with a font: a GUI application, without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
