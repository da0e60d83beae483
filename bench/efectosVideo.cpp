// Cost of the sixteen video effects at 1280 × 720: each frame the slot's processor builds the
// effect's recipe (Echo AV and Reverb AV also render their feedback picture) and the recipe
// is rendered into a frame buffer, on one thread and on a pool of two. The deck plays at
// 120 BPM with 30 frames a second and moderate levels, so pulses, hits and blobs come and go
// as they would live. Last, a program frame: two pictures with one effect each, dissolved.
// Run under `taskset -c 0,1` to measure the two-core machine the video engine is sized for.
// Times are wall-clock per frame; the CPU counter is the time of every thread of the process.

#include "video/ProcesadorVisual.h"
#include "video/UtilVideo.h"
#include "video/imagen/ContextoRender.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvela;

constexpr int W = 1280, H = 720;
const Tamano cuadro{W, H};

// An opaque picture with detail everywhere, made once.
Imagen foto(int semilla) {
    auto b = std::shared_ptr<BufferBGRA>(BufferBGRA::crear(W, H));
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = b->fila(r) + 4 * x;
            p[0] = uint8_t((x * 7 + r * 3 + semilla) & 255);
            p[1] = uint8_t((x ^ r) + semilla);
            p[2] = uint8_t(128 + 127 * std::sin((x + semilla) * 0.05) * std::cos(r * 0.03));
            p[3] = 255;
        }
    return Imagen::desdeBuffer(b);
}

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
    const Imagen a = foto(0);
    auto destino = BufferBGRA::crear(W, H);
    Reloj r;
    for (auto _ : estado) {
        const Imagen i = proc.aplicar(a, ef, 1, 0.5, r.beat(), niveles(r.n), r.t(), cuadro);
        ctx.renderizar(i, UtilVideo::rect(cuadro), *destino);
        benchmark::DoNotOptimize(destino->datos());
        benchmark::ClobberMemory();
        ++r.n;
    }
    estado.counters["hilos"] = ctx.hilos();
}

// Two channel pictures with an effect each (Kaleidoscope, Strobe AV), dissolved, over black.
void programa(benchmark::State& estado, int hilos) {
    ContextoRender ctx(hilos);
    ProcesadorVisual p0(&ctx), p1(&ctx);
    const Imagen a = foto(0), b = foto(91);
    auto destino = BufferBGRA::crear(W, H);
    Reloj r;
    for (auto _ : estado) {
        const NivelesAudio n = niveles(r.n);
        const Imagen c0 =
            p0.aplicar(a, EfectoVisual::kaleidoscope, 1, 0.5, r.beat(), n, r.t(), cuadro);
        const Imagen c1 = p1.aplicar(b, EfectoVisual::strobeAV, 1, 0.5, r.beat(), n, r.t(), cuadro);
        const Imagen m = UtilVideo::mezclar(c0, c1, 0.4).sobre(UtilVideo::negro(cuadro));
        ctx.renderizar(m.recortada(UtilVideo::rect(cuadro)), UtilVideo::rect(cuadro), *destino);
        benchmark::DoNotOptimize(destino->datos());
        benchmark::ClobberMemory();
        ++r.n;
    }
    estado.counters["hilos"] = ctx.hilos();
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
        benchmark::RegisterBenchmark(("programa/dosCanales/hilos:" + std::to_string(h)).c_str(),
                                     [h](benchmark::State& s) { programa(s, h); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
