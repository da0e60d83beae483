// The turntable: one frame at 320 × 320 points and a device pixel ratio of 2, the record
// image already made (what the display clock asks of the main thread up to 62 times a
// second while a deck plays), as CPU time of the main thread; and making the record image
// for a 300-point record (600 pixels), both styles.

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ejecutar.h"
#include "library/Pista.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/decks/VistaTornamesa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace tarvela;
namespace fs = std::filesystem;

bench::CasaTemporal& casa() {
    static bench::CasaTemporal c;
    return c;
}

std::unique_ptr<Motor> elMotor;

// One engine for the whole program, deck 1 holding a 30-second track; freed before the
// application object.
Deck& deck() {
    if (!elMotor) {
        EntornoMotor e;
        e.carpetaDatos = casa().raiz / "datos";
        fs::create_directories(*e.carpetaDatos);
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        elMotor = std::make_unique<Motor>(std::move(e));
        const fs::path wav = casa().raiz / "30s.wav";
        if (!bench::ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                              "sine=frequency=220:sample_rate=44100:duration=30", "-ac", "2",
                              wav.string()}))
            std::abort();
        Pista p;
        p.ruta = QString::fromStdString(wav.string());
        p.titulo = "30s";
        p.duracion = 30;
        Deck& d = elMotor->deck(0);
        d.cargar(p);
        QElapsedTimer t;
        t.start();
        while ((d.cargando() || !d.pista()) && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!d.pista() || d.duracion() <= 0) std::abort();
    }
    return elMotor->deck(0);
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
    casa();
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_MUSIC_DIR"})
        unsetenv(v);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elMotor.reset();
    return 0;
}
