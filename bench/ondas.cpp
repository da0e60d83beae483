// The waveforms, as the display clock redraws them: the main thread's CPU time of one frame
// at a device pixel ratio of 2 with the tracks playing (6 minutes each), and the allocations
// made while it is drawn.
//
//   detalle/<scheme>      a close-up of 1280 × 100 (goal: under 1.5 ms)
//   general               an overview of 1280 × 26 with its columns built (under 0.3 ms)
//   general/reconstruir   an overview frame that rebuilds the columns of a 30-minute track
//                         at 1280, the scheme switched before each (under 5 ms)
//   cuatro_platos         four close-ups of 1280 × 40 in a stack and four overviews (under
//                         5 ms, a third of a 60 Hz frame)
//   imagen/<format>       one close-up's worth of pixels (2560 × 200, mostly transparent)
//                         drawn by Qt from the R, G, B, A words and from its own
//                         premultiplied format, with the wall-clock time per draw
//
// Each also reports the CPU time Qt's pooled threads spent per frame (blends it hands to
// them while the main thread waits: the waveforms should hand none) and the allocations.
//
// The tracks are the silent ones of bench::Escenario.

#include "analysis/Analisis.h"
#include "audio/Rutas.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "medida.h"
#include "motorBench.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/OndasApiladas.h"
#include "ui/decks/VistaOnda.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

// Allocations counted on the thread that draws, while it draws.
namespace {
std::atomic<long> asignaciones{0};
thread_local bool contando = false;
} // namespace

// Where a debugger can stop to see what allocated.
extern "C" __attribute__((noinline)) void asignacionContada() {
    asm volatile("");
}
void* operator new(std::size_t n) {
    if (contando) {
        asignaciones.fetch_add(1, std::memory_order_relaxed);
        asignacionContada();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tarvela {
namespace {

namespace fs = std::filesystem;

using bench::Escenario;

std::unique_ptr<Escenario> escenario;

RelojPantalla& relojQuieto() {
    static RelojPantalla r([](std::stop_token) -> std::optional<double> { return std::nullopt; });
    return r;
}

// A canvas of ratio 2 for views laid out in a column.
struct Lienzo {
    QImage img;
    QPainter p;
    explicit Lienzo(QSize tam) : img(tam * 2, QImage::Format_ARGB32_Premultiplied) {
        img.setDevicePixelRatio(2);
        img.fill(Qt::black);
        p.begin(&img);
    }
};

// Measures `pintar` alone, after `antes` (untimed) at every iteration.
template <class Antes, class Pintar>
void medir(benchmark::State& estado, Antes antes, Pintar pintar) {
    long asignadas = 0;
    const double pool0 = bench::cpuHilos("Thread (pooled)");
    for (auto _ : estado) {
        antes();
        const double t = bench::cpuHilo();
        const long a0 = asignaciones.load();
        contando = true;
        pintar();
        contando = false;
        asignadas += asignaciones.load() - a0;
        estado.SetIterationTime(bench::cpuHilo() - t);
    }
    const double n = double(estado.iterations());
    estado.counters["asignaciones_por_cuadro"] = double(asignadas) / n;
    // What Qt handed to its pooled threads meanwhile (the drawing should hand nothing).
    estado.counters["hilos_qt_ms"] = (bench::cpuHilos("Thread (pooled)") - pool0) * 1e3 / n;
}

void tick() {
    escenario->motor->tick();
}

void detalle(benchmark::State& estado, ColorOnda c) {
    escenario->esquema(c);
    VistaOnda v(relojQuieto());
    v.ponerDeck(&escenario->motor->deck(0));
    v.ponerNumero("1");
    v.resize(1280, 100);
    Lienzo l(v.size());
    v.pintar(l.p); // the buffer is made once
    medir(estado, tick, [&] { v.pintar(l.p); });
}

void general(benchmark::State& estado) {
    escenario->esquema(ColorOnda::nivel);
    OndaGeneral v(escenario->motor->deck(0));
    v.resize(1280, 26);
    Lienzo l(v.size());
    v.pintar(l.p);
    medir(estado, tick, [&] { v.pintar(l.p); });
}

void reconstruir(benchmark::State& estado) {
    OndaGeneral v(escenario->cargar(1, 1800, false));
    v.resize(1280, 26);
    Lienzo l(v.size());
    bool nivel = false;
    const int antes = v.construccionesGeneral();
    medir(
        estado,
        [&] {
            nivel = !nivel;
            escenario->esquema(nivel ? ColorOnda::nivel : ColorOnda::frecuencia);
        },
        [&] { v.pintar(l.p); });
    if (v.construccionesGeneral() - antes != int(estado.iterations()))
        estado.SkipWithError("the columns were not rebuilt at every frame");
}

void cuatroPlatos(benchmark::State& estado) {
    escenario->esquema(ColorOnda::nivel);
    escenario->cargar(1, 360, true);
    std::vector<Deck*> decks;
    for (const auto& d : escenario->motor->decks())
        decks.push_back(d.get());
    double zoom = 8;
    OndasApiladas pila(decks, enlazarLocal(&zoom));
    pila.resize(1280, 4 * 40 + 3 * OndasApiladas::separacion);
    pila.layout()->activate();
    std::vector<std::unique_ptr<OndaGeneral>> generales;
    for (Deck* d : decks) {
        generales.push_back(std::make_unique<OndaGeneral>(*d));
        generales.back()->resize(1280, 26);
    }
    Lienzo l(QSize(1280, pila.height() + 4 * 26));
    const auto cuadro = [&] {
        for (VistaOnda* f : pila.filas()) {
            l.p.setTransform(QTransform::fromTranslate(f->x(), f->y()));
            f->pintar(l.p);
        }
        for (size_t i = 0; i < generales.size(); ++i) {
            l.p.setTransform(QTransform::fromTranslate(0, pila.height() + 26 * double(i)));
            generales[i]->pintar(l.p);
        }
    };
    cuadro();
    medir(estado, tick, cuadro);
}

// 2560 × 200 pixels, a 4-pixel bar every 6 across its middle fifth, in the given format.
void imagen(benchmark::State& estado, QImage::Format formato) {
    QImage onda(2560, 200, formato);
    onda.fill(Qt::transparent);
    for (int x = 0; x < onda.width(); x += 6)
        for (int y = 80; y < 120; ++y)
            for (int j = 0; j < 4; ++j)
                onda.setPixelColor(x + j, y, QColor(200, 180, 20));
    Lienzo l(QSize(1280, 100));
    const auto t0 = std::chrono::steady_clock::now();
    medir(
        estado, [] {}, [&] { l.p.drawImage(QRectF(0, 0, 1280, 100), onda); });
    const double n = double(estado.iterations());
    estado.counters["reloj_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        n;
}

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    using namespace tarvela;
    const std::filesystem::path casa = bench::casaBench().raiz;
    setenv("TARVDJ_DATOS", (casa / "datos").c_str(), 1);
    return bench::principalBench(
        argc, argv,
        [&] {
            escenario = std::make_unique<Escenario>(casa);
            for (int i : {0, 2, 3})
                escenario->cargar(i, 360, true);

            const auto registrar = [](const char* nombre, auto f) {
                benchmark::RegisterBenchmark(nombre, f)->UseManualTime()->Unit(
                    benchmark::kMicrosecond);
            };
            registrar("detalle/nivel", [](benchmark::State& s) { detalle(s, ColorOnda::nivel); });
            registrar("detalle/frecuencia",
                      [](benchmark::State& s) { detalle(s, ColorOnda::frecuencia); });
            registrar("general", general);
            registrar("general/reconstruir", reconstruir);
            registrar("cuatro_platos", cuatroPlatos);
            registrar("imagen/rgba8888", [](benchmark::State& s) {
                imagen(s, QImage::Format_RGBA8888_Premultiplied);
            });
            registrar("imagen/argb32pm",
                      [](benchmark::State& s) { imagen(s, QImage::Format_ARGB32_Premultiplied); });
        },
        [] { escenario.reset(); });
}
