// The turntable: one frame at 320 × 320 points and a device pixel ratio of 2, the record
// image already made (what the display clock asks of the main thread up to 62 times a
// second while a deck plays), as CPU time of the main thread; and making the record image
// for a 300-point record (600 pixels), both styles.

#include "motorBench.h"
#include "ui/decks/VistaTornamesa.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace tarvela;

// Deck 1 of the engine, holding a 30-second track.
Deck& deck() {
    Deck& d = bench::motorPaneles().deck(0);
    if (!d.pista()) bench::cargarPaneles(d, bench::tonoPaneles(220, 30), 30);
    return d;
}

void BM_TornamesaCuadro(benchmark::State& estado) {
    Deck& d = deck();
    VistaTornamesa v(d);
    const QSize tam(320, 320);
    v.resize(tam);
    v.show();
    QApplication::processEvents();
    QImage img(tam * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    QPainter p(&img);
    v.render(&p, QPoint(), QRegion(), QWidget::DrawChildren); // makes the record image
    double t = 0.5;
    for (auto _ : estado) {
        // Each frame a sixtieth of a second further: a new angle and a longer ring.
        t += 1.0 / 60;
        if (t > 29) t = 0.5;
        d.buscar(t);
        const double c0 = bench::cpuHilo();
        v.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        estado.SetIterationTime(bench::cpuHilo() - c0);
    }
    p.end();
    benchmark::DoNotOptimize(img.constBits());
    if (v.discosHechos() != 1) estado.SkipWithError("the record was made again");
}
BENCHMARK(BM_TornamesaCuadro)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImagenDisco(benchmark::State& estado) {
    const bool picture = estado.range(0) != 0;
    for (auto _ : estado) {
        const double c0 = bench::cpuHilo();
        QImage img = VistaTornamesa::imagenDisco(600, 1, picture, true);
        estado.SetIterationTime(bench::cpuHilo() - c0);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_ImagenDisco)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tarvela::bench::principalBench(argc, argv);
}
