// Cost of the generated visuals, the A/B transitions and a program frame.
//
// visual/<kind>: one frame of the visualiser at 640 × 360 (drawing on its canvas, then the
// glow and background rendered into a 640 × 360 buffer) on one thread, after two seconds of
// frames so that trails, particles and halos are at their steady amount; the music hits a
// beat twice a second. "dibujo_ms" is the drawing alone.
// transicion/<kind>: one 1280 × 720 frame of the transition between two detailed pictures
// with the crossfader moving (every frame a new position, so Cube's faces take a new
// perspective; "cube-quieto" holds the crossfader still), on a render context of one thread
// and of two.
// programa: channel A a 1920 × 1080 clip frame fitted to 1280 × 720, channel B a
// 4000 × 3000 photo filled (Lanczos, scaled once and kept), blended at the crossfader's
// middle, the logo as an image layer and a caption as a text layer on top (the caption,
// the same on every frame, is drawn on the first and kept, as a steady text layer is).
// Run under `taskset -c 0,1` to measure the two-core machine the video engine is sized for.
// Times are wall-clock per frame; the CPU column is the time of all the process's threads
// per frame (the render's workers included), which a machine shared with other work
// measures more steadily than the wall clock.

#include "foto.h"
#include "video/Superposiciones.h"
#include "video/Transiciones.h"
#include "video/UtilVideo.h"
#include "video/Visualizador.h"
#include "video/imagen/ContextoRender.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvela;

using bench::foto;

// A logo: an opaque disc on transparency.
Imagen logo(int lado) {
    auto b = std::shared_ptr<BufferBGRA>(BufferBGRA::crear(lado, lado));
    const double c = lado / 2.0;
    for (int r = 0; r < lado; ++r)
        for (int x = 0; x < lado; ++x) {
            const double d = std::hypot(x + 0.5 - c, r + 0.5 - c);
            const uint8_t a = d < c - 1 ? 255 : d < c ? uint8_t(255 * (c - d)) : 0;
            uint8_t* p = b->fila(r) + 4 * x;
            p[0] = uint8_t(a * 0.9);
            p[1] = uint8_t(a * 0.4);
            p[2] = uint8_t(a * 0.1);
            p[3] = a;
        }
    return Imagen::desdeBuffer(b);
}

// The sound of frame i at 30 frames a second: a beat every 15 frames, a moving spectrum.
NivelesAudio niveles(int i) {
    NivelesAudio n;
    const bool golpe = i % 15 == 0;
    for (std::size_t k = 0; k < n.espectro.size(); ++k)
        n.espectro[k] =
            float(0.5 + 0.5 * std::sin(0.3 * double(k) + 0.11 * i)) * (golpe ? 1.0f : 0.6f);
    n.graves = golpe ? 0.8f : 0.3f;
    n.medios = 0.4f;
    n.agudos = 0.3f;
    n.total = 0.4f;
    return n;
}

void visual(benchmark::State& estado, Visualizacion tipo) {
    const Tamano t{640, 360};
    Visualizador v;
    ContextoRender ctx(1);
    auto destino = BufferBGRA::crear(640, 360);
    const ColorRGBA color{0.2, 0.5, 1, 1};
    int i = 0;
    const auto cuadro = [&] {
        const double tiempo = 100 + i / 30.0;
        Imagen img = v.imagen(tipo, t, niveles(i), i / 15.0, tiempo, color);
        ++i;
        return img;
    };
    for (int k = 0; k < 60; ++k)
        ctx.renderizar(cuadro(), UtilVideo::rect(t), *destino);
    double dibujo = 0;
    for (auto _ : estado) {
        const auto t0 = std::chrono::steady_clock::now();
        const Imagen img = cuadro();
        dibujo += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count();
        ctx.renderizar(img, UtilVideo::rect(t), *destino);
        benchmark::DoNotOptimize(destino->datos());
    }
    estado.counters["dibujo_ms"] = dibujo / double(estado.iterations());
    estado.counters["particulas"] = double(v.estado().particulas.size());
}

void transicion(benchmark::State& estado, TransicionVideo tipo, bool quieto, int hilos) {
    static const Imagen a = foto(1280, 720, 0), b = foto(1280, 720, 91);
    const Tamano t{1280, 720};
    ContextoRender ctx(hilos);
    auto destino = BufferBGRA::crear(1280, 720);
    int i = 0;
    for (auto _ : estado) {
        const double x = quieto ? 0.5 : 0.25 + 0.5 * (i++ % 100) / 100.0;
        ctx.renderizar(Transiciones::componer(a, b, x, tipo, t), UtilVideo::rect(t), *destino);
        benchmark::DoNotOptimize(destino->datos());
    }
    estado.counters["hilos"] = ctx.hilos();
}

void programa(benchmark::State& estado, int hilos) {
    static const Imagen clip = foto(1920, 1080, 5), retrato = foto(4000, 3000, 17),
                        marca = logo(400);
    const Tamano t{1280, 720};
    ContextoRender ctx(hilos);
    auto destino = BufferBGRA::crear(1280, 720);
    const auto cuadro = [&] {
        const Imagen pa = Superposiciones::ajustar(clip, t, false);
        const Imagen pb = Superposiciones::ajustar(retrato, t, true);
        Imagen m = Transiciones::componer(pa, pb, 0.5, TransicionVideo::blend, t);
        m = Superposiciones::superponer(marca, m, 0.25, 1, AlineacionCapa::arribaDer, t);
        const Imagen letras =
            Superposiciones::texto("Tarvela", "Helvetica Neue Bold", 0.08, {1, 1, 1, 1}, t);
        return Superposiciones::superponer(letras, m, 0, 1, AlineacionCapa::abajo, t);
    };
    ctx.renderizar(cuadro(), UtilVideo::rect(t), *destino); // the photo's one scaling
    for (auto _ : estado) {
        ctx.renderizar(cuadro(), UtilVideo::rect(t), *destino);
        benchmark::DoNotOptimize(destino->datos());
    }
    estado.counters["hilos"] = ctx.hilos();
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv); // fonts for the text layer
    for (Visualizacion v : todasLasVisualizaciones)
        benchmark::RegisterBenchmark(("visual/" + std::string(valorCrudo(v))).c_str(),
                                     [v](benchmark::State& s) { visual(s, v); })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    for (int h : {1, 2}) {
        for (TransicionVideo tv : ValoresCrudos<TransicionVideo>::casos) {
            const std::string nombre =
                "transicion/" + std::string(valorCrudo(tv)) + "/hilos:" + std::to_string(h);
            benchmark::RegisterBenchmark(
                nombre.c_str(), [tv, h](benchmark::State& s) { transicion(s, tv, false, h); })
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(
            ("transicion/cube-quieto/hilos:" + std::to_string(h)).c_str(),
            [h](benchmark::State& s) { transicion(s, TransicionVideo::cube, true, h); })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        benchmark::RegisterBenchmark(("programa/hilos:" + std::to_string(h)).c_str(),
                                     [h](benchmark::State& s) { programa(s, h); })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
