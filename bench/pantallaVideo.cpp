// The main thread's cost of showing video frames in the views: per frame, taking the engine's
// new buffer and drawing it (the painted path into the window's backing store; the GPU path
// uploading its texture, drawing and compositing the window), as CPU time of the main thread.
// Every iteration shows a frame the engine has just composed (composing is not counted).
//
// - pantalla/<camino>/640x360 — one 1280 × 720 frame in a 640 × 360 preview. Goals: painted
//   under 1.5 ms, GPU (Xvfb, llvmpipe) under 1 ms.
// - pantalla/pintado/1920x1080/cuadro:<alto> — the output window at 1920 × 1080, painted, with
//   a 1280 × 720 and a 1920 × 1080 program. Goal: under 4 ms.
// - pantalla/<camino>/cuatro — four 640 × 360 previews of the master each frame; the counter
//   pct_30fps is their share of the main thread at 30 frames a second. Goal: under 15 %.
//
// The counter grandes counts allocations of 1 MiB or more made on the main thread while a
// frame is shown (a frame is 3.5 MiB at 720p): the previews reuse their texture and wrap the
// engine's buffer, so it should stay 0.
//
// - pantalla/ventana_1440x872/repintar_8x120/vista:<camino> — what a preview costs every other
//   redraw of its window (see repintarJunto).
//
// The GPU benchmarks run only where the views take the GPU path: run the program under
// `xvfb-run -a` (or on a desktop); under the offscreen platform only the painted ones run.

#include "ui/video/PantallaVideo.h"
#include "automix/Automix.h"
#include "decks/Disposicion.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/video/VistaMetal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Large allocations made by the measuring thread: every malloc of the program passes here.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t m);
void* __libc_realloc(void* p, size_t n);
}

namespace {
thread_local bool contando = false;
long grandes = 0;
constexpr size_t umbralGrande = 1 << 20;
void contar(size_t n) {
    if (contando && n >= umbralGrande) ++grandes;
}
} // namespace

extern "C" {
void* malloc(size_t n) {
    contar(n);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
    contar(n * m);
    return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
    contar(n);
    return __libc_realloc(p, n);
}
}

namespace tarvela {
namespace {

using Fuente = VideoMotor::Fuente;

std::filesystem::path carpetaDatos() {
    static const std::filesystem::path c = [] {
        char plantilla[] = "/tmp/tarvela-bench-pantalla-XXXXXX";
        return std::filesystem::path(mkdtemp(plantilla));
    }();
    return c;
}

// An engine without its tick and frame thread, rendering in layout "Video" at that quality:
// the benchmark composes the frames.
std::unique_ptr<Motor> motor(CalidadVideo calidad) {
    EntornoMotor e;
    e.carpetaDatos = carpetaDatos();
    e.ajustes = std::make_shared<AlmacenMemoria>();
    e.temporizador = false;
    e.hilosVideo = 1;
    auto m = std::make_unique<Motor>(std::move(e));
    acoplarAutomix(*m);
    Preferencias p = m->prefs();
    p.calidadVideo = calidad;
    m->ponerPrefs(p);
    m->ponerDisposicion(Disposicion::video);
    m->tick();
    return m;
}

// Shows `n` views of the master, each `tam`, in one window, and measures the main thread's
// CPU time for each frame shown in all of them.
void mostrar(benchmark::State& estado, CaminoVideo camino, int n, QSize tam, CalidadVideo calidad) {
    if (camino == CaminoVideo::gpu && caminoPorDefecto() != CaminoVideo::gpu) {
        estado.SkipWithError("sin OpenGL aquí: ejecute el programa bajo xvfb-run -a");
        return;
    }
    auto m = motor(calidad);
    VideoMotor& v = m->video();
    QWidget ventana;
    ventana.resize(tam.width() * n, tam.height());
    std::vector<PantallaVideo*> vistas;
    for (int i = 0; i < n; ++i) {
        auto* p = new PantallaVideo(&v, Fuente::master(), false, camino, &ventana);
        p->setGeometry(i * tam.width(), 0, tam.width(), tam.height());
        vistas.push_back(p);
    }
    ventana.show();
    QElapsedTimer espera;
    espera.start();
    while (!ventana.windowHandle()->isExposed() && espera.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!ventana.windowHandle()->isExposed()) {
        estado.SkipWithError("la ventana no se mostró");
        return;
    }
    // As the views' timers do: each takes the new frame and asks for a redraw; the window then
    // paints every view that asked in one pass, and composes and flushes once.
    const auto dibujar = [&] {
        for (PantallaVideo* p : vistas)
            p->tomarCuadro();
        QCoreApplication::sendPostedEvents(&ventana, QEvent::UpdateRequest);
    };
    v.cuadro();
    dibujar(); // textures made, caches warm
    grandes = 0;
    long cuadros = 0;
    double total = 0;
    for (auto _ : estado) {
        v.cuadro();
        const double t0 = bench::cpuHilo();
        contando = true;
        dibujar();
        contando = false;
        const double t = bench::cpuHilo() - t0;
        estado.SetIterationTime(t);
        total += t;
        ++cuadros;
    }
    estado.counters["grandes"] = cuadros ? double(grandes) / double(cuadros) : 0;
    if (VistaMetal* gl = vistas.front()->vistaGL())
        estado.counters["subidas"] = double(gl->subidas()) / double(cuadros + 1);
    estado.counters["pct_30fps"] = cuadros ? 100 * 30 * total / double(cuadros) : 0;
}

// What a preview costs the rest of its window: a 1440 × 872 window with a 640 × 360 preview
// of the master (or none) and a meter-sized widget of 8 × 120 that repaints, as the meters
// do sixty times a second. A window that holds a QOpenGLWidget has every flush composed
// through OpenGL by Qt.
class Barra : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), (++n_ & 1) ? Qt::green : Qt::darkGreen);
    }

private:
    int n_ = 0;
};

void repintarJunto(benchmark::State& estado, std::optional<CaminoVideo> camino) {
    if (camino == CaminoVideo::gpu && caminoPorDefecto() != CaminoVideo::gpu) {
        estado.SkipWithError("sin OpenGL aquí: ejecute el programa bajo xvfb-run -a");
        return;
    }
    auto m = motor(CalidadVideo::hd720);
    m->video().cuadro();
    QWidget ventana;
    ventana.resize(1440, 872);
    if (camino)
        (new PantallaVideo(&m->video(), Fuente::master(), false, *camino, &ventana))
            ->setGeometry(20, 20, 640, 360);
    auto* barra = new Barra(&ventana);
    barra->setGeometry(700, 20, 8, 120);
    ventana.show();
    QElapsedTimer espera;
    espera.start();
    while (!ventana.windowHandle()->isExposed() && espera.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    barra->repaint();
    grandes = 0;
    long n = 0;
    for (auto _ : estado) {
        const double t0 = bench::cpuHilo();
        contando = true;
        barra->repaint();
        contando = false;
        estado.SetIterationTime(bench::cpuHilo() - t0);
        ++n;
    }
    estado.counters["grandes"] = n ? double(grandes) / double(n) : 0;
}

void registrar(const char* nombre, CaminoVideo camino, int n, QSize tam, CalidadVideo calidad) {
    benchmark::RegisterBenchmark(nombre,
                                 [=](benchmark::State& s) { mostrar(s, camino, n, tam, calidad); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    using namespace tarvela;
    // A display when there is one (the GPU path), else off screen (the painted path only).
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Under Xvfb the GPU path runs on Mesa's llvmpipe, which the program itself would not take.
    aceptarOpenGLPorSoftware(true);
    std::fprintf(stderr, "Plataforma: %s; camino por defecto: %s\n",
                 qPrintable(QGuiApplication::platformName()),
                 caminoPorDefecto() == CaminoVideo::gpu ? "gpu" : "pintado");
    const QSize vista(640, 360), salida(1920, 1080);
    registrar("pantalla/pintado/640x360", CaminoVideo::pintado, 1, vista, CalidadVideo::hd720);
    registrar("pantalla/gpu/640x360", CaminoVideo::gpu, 1, vista, CalidadVideo::hd720);
    registrar("pantalla/pintado/1920x1080/cuadro:720", CaminoVideo::pintado, 1, salida,
              CalidadVideo::hd720);
    registrar("pantalla/pintado/1920x1080/cuadro:1080", CaminoVideo::pintado, 1, salida,
              CalidadVideo::hd1080);
    registrar("pantalla/gpu/1920x1080/cuadro:1080", CaminoVideo::gpu, 1, salida,
              CalidadVideo::hd1080);
    registrar("pantalla/pintado/cuatro", CaminoVideo::pintado, 4, vista, CalidadVideo::hd720);
    registrar("pantalla/gpu/cuatro", CaminoVideo::gpu, 4, vista, CalidadVideo::hd720);
    for (const auto& [nombre, camino] :
         {std::pair<const char*, std::optional<CaminoVideo>>{"ninguna", std::nullopt},
          {"pintado", CaminoVideo::pintado},
          {"gpu", CaminoVideo::gpu}})
        benchmark::RegisterBenchmark(
            (std::string("pantalla/ventana_1440x872/repintar_8x120/vista:") + nombre).c_str(),
            [c = camino](benchmark::State& s) { repintarJunto(s, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(carpetaDatos(), ec);
    return 0;
}
