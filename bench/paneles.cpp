// The deck panels of the effects, the sampler and the microphone: each painted once at its
// usual size and a device pixel ratio of 2, through Qt's widget rendering (the cost of one
// redraw of the whole panel, on the main thread). Then what a sampler pad costs the main
// thread when it is given a 30-second file (a drop or "Cargar archivo de audio…": the file
// is decoded there, into the sample cache) and at its first press after that.

#include "decks/Deck.h"
#include "motorBench.h"
#include "sampler/Sampler.h"
#include "ui/decks/BarraFX.h"
#include "ui/decks/HerrFX.h"
#include "ui/decks/PadVista.h"
#include "ui/decks/VistaMicrofono.h"
#include "ui/decks/VistaSampler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace tarvela;
namespace fs = std::filesystem;

// The engine with its sampler's kits installed.
Motor& motor() {
    Motor& m = bench::motorPaneles();
    QElapsedTimer t;
    t.start();
    while (m.sampler().presets().empty() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (m.sampler().presets().empty()) std::abort();
    return m;
}

// The panel painted into an image of ratio 2, as a redraw paints it.
void pintar(benchmark::State& estado, QWidget& w, QSize tam) {
    w.resize(tam);
    w.show();
    QApplication::processEvents();
    QImage img(tam * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::black);
    QPainter p(&img);
    for (auto _ : estado)
        w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
}

void BM_HerrFX(benchmark::State& estado) {
    Deck& deck = *motor().decks()[0];
    deck.ponerSlotFX(0, {"Echo", true, 0.6, 0.5});
    deck.ponerSlotFX(1, {"Bit crusher", false, 0.3, 0.8});
    HerrFX tab(deck);
    tab.ponerModo(int(estado.range(0)));
    pintar(estado, tab, {380, 130});
}
BENCHMARK(BM_HerrFX)
    ->Arg(HerrFX::manual)
    ->Arg(HerrFX::instant)
    ->Arg(HerrFX::pad)
    ->Unit(benchmark::kMicrosecond);

void BM_BarraFX(benchmark::State& estado) {
    BarraFX barra(motor(), {&*motor().decks()[0], &*motor().decks()[1]});
    pintar(estado, barra, {1100, 70});
}
BENCHMARK(BM_BarraFX)->Unit(benchmark::kMicrosecond);

void BM_VistaSampler(benchmark::State& estado) {
    VistaSampler v(motor().sampler());
    pintar(estado, v, {900, 150});
}
BENCHMARK(BM_VistaSampler)->Unit(benchmark::kMicrosecond);

void BM_VistaMicrofono(benchmark::State& estado) {
    VistaMicrofono v(motor());
    pintar(estado, v, {420, 120});
}
BENCHMARK(BM_VistaMicrofono)->Unit(benchmark::kMicrosecond);

// A 30-second file of music-like sound made by the ffmpeg tool, once.
fs::path archivo30s(const char* nombre, std::vector<std::string> codec) {
    const fs::path p = bench::casaBench().raiz / nombre;
    if (fs::exists(p)) return p;
    std::vector<std::string> orden{
        "ffmpeg",
        "-nostdin",
        "-v",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        "aevalsrc=0.4*sin(2*PI*220*t)+0.1*random(0)|0.3*sin(2*PI*330*t)+0.1*random(1):"
        "s=44100:d=30"};
    orden.insert(orden.end(), codec.begin(), codec.end());
    orden.push_back(p.string());
    if (!bench::ejecutar(orden)) std::abort();
    return p;
}

// A pad given the file (decoded on the main thread, the cache emptied first, so each
// iteration decodes as the first use does), then its first press. Main-thread CPU time;
// the wall time is reported beside it.
void darArchivo(benchmark::State& estado, const fs::path& archivo) {
    Sampler& s = motor().sampler();
    double pared = 0, toque = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        fs::remove_all(Rutas::cache());
        fs::create_directories(Rutas::cache());
        estado.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        s.asignarArchivo(3, archivo);
        pared += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double c0 = bench::cpuHilo();
        s.tocar(3, true);
        toque += bench::cpuHilo() - c0;
        s.tocar(3, false);
    }
    const auto n = double(estado.iterations());
    estado.counters["pared_ms"] = 1000 * pared / n;
    estado.counters["primer_toque_us"] = 1e6 * toque / n;
}

void BM_PadArchivoWAV(benchmark::State& e) {
    darArchivo(e, archivo30s("30s.wav", {"-c:a", "pcm_s16le"}));
}
BENCHMARK(BM_PadArchivoWAV)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PadArchivoMP3(benchmark::State& e) {
    darArchivo(e, archivo30s("30s.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}));
}
BENCHMARK(BM_PadArchivoMP3)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return tarvela::bench::principalBench(argc, argv);
}
