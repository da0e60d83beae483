// Painting each control of the interface's kit once, at its usual size in the panels and
// at a device pixel ratio of 2: straight through its painting function, and through Qt's
// widget rendering (what a redraw of that one control costs, painting machinery included).
// Then the display clock's own cost with 40 registered views: one tick and its redraw pass,
// and that in percent of the main thread at 62 passes a second.

#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/CrossfaderVista.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Fader.h"
#include "ui/controls/MenuEfecto.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/VistaTiempo.h"
#include "ui/controls/VistaVumetro.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace tarvela;

RelojPantalla& relojQuieto() {
    static RelojPantalla r; // never started: the controls below are never shown
    return r;
}

double valorA = 0.35, valorB = -0.4;
bool matado = false;
std::optional<QString> efecto = "Echo";

struct Control {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> crear;
    QSize tamano;
};

const Control controles[] = {
    {"Panel", [] { return std::make_unique<Panel>(new QWidget, 8); }, {280, 420}},
    {"Etiqueta", [] { return std::make_unique<Etiqueta>("FILTER"); }, {34, 11}},
    {"BotonDJ/apagado",
     [] { return std::make_unique<BotonDJ>("SYNC", false, EstiloBoton{.ancho = 48}, [] {}); },
     {48, 26}},
    {"BotonDJ/encendido",
     [] { return std::make_unique<BotonDJ>("SYNC", true, EstiloBoton{.ancho = 48}, [] {}); },
     {48, 26}},
    {"BotonMantener",
     [] {
         return std::make_unique<BotonMantener>("CUE", true, EstiloBoton{.color = Color::naranja},
                                                [](bool) {});
     },
     {60, 26}},
    {"Perilla/24_kill",
     [] {
         return std::make_unique<Perilla>(
             "HIGH", enlazarLocal(&valorA),
             OpcionesPerilla{.color = Color::deckA, .kill = enlazarLocal(&matado), .tamano = 24});
     },
     {34, 40}},
    {"Fader",
     [] {
         return std::make_unique<Fader>(enlazarLocal(&valorA),
                                        OpcionesFader{.color = Color::deckB});
     },
     {28, 113}},
    {"CrossfaderVista",
     [] { return std::make_unique<CrossfaderVista>(enlazarLocal(&valorB)); },
     {220, 30}},
    {"MenuEfecto", [] { return std::make_unique<MenuEfecto>(enlazarLocal(&efecto)); }, {96, 20}},
    {"VistaVumetro",
     [] { return std::make_unique<VistaVumetro>([] { return 0.5f; }, relojQuieto()); },
     {6, 113}},
    {"VistaTiempo",
     [] {
         return std::make_unique<VistaTiempo>(
             [] {
                 return std::optional(LecturaTiempo{83.4, 215});
             },
             relojQuieto());
     },
     {120, 14}},
};

// The control's painting function on a painter over an image of ratio 2.
template <class T> void pintarDirecto(benchmark::State& estado, const Control& c) {
    auto w = c.crear();
    w->resize(c.tamano);
    auto* control = static_cast<T*>(w.get());
    QImage img(c.tamano * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::black);
    QPainter p(&img);
    for (auto _ : estado) {
        p.save();
        control->pintar(p);
        p.restore();
    }
    p.end();
    benchmark::DoNotOptimize(img.constBits());
}

// The same control redrawn through Qt's widget rendering.
void pintarWidget(benchmark::State& estado, const Control& c) {
    auto w = c.crear();
    w->resize(c.tamano);
    QImage img(c.tamano * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::black);
    QPainter p(&img);
    for (auto _ : estado)
        w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
}

template <class T> void registrar(const Control& c) {
    benchmark::RegisterBenchmark((std::string("pintar/") + c.nombre).c_str(),
                                 [&c](benchmark::State& s) { pintarDirecto<T>(s, c); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("render/") + c.nombre).c_str(),
                                 [&c](benchmark::State& s) { pintarWidget(s, c); })
        ->Unit(benchmark::kMicrosecond);
}

// A view that draws nothing: the pass's cost without any view's own drawing.
class Vacia : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {}
};

// One tick and the redraw pass it queues, with 40 views registered in a shown window.
// `repintar` also lets Qt repaint the 40 marked views (empty ones) before the next tick.
void relojCon40(benchmark::State& estado, bool repintar) {
    RelojPantalla reloj([](std::stop_token) -> std::optional<double> { return std::nullopt; });
    QWidget ventana;
    auto* rejilla = new QGridLayout(&ventana);
    for (int i = 0; i < 40; ++i)
        rejilla->addWidget(new Vacia, i / 8, i % 8);
    ventana.resize(640, 400);
    ventana.show();
    QApplication::processEvents();
    for (QWidget* v : ventana.findChildren<Vacia*>())
        reloj.registrar(v);
    double t = 1;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : estado) {
        reloj.tic(t += 1.0 / 60);
        QCoreApplication::sendPostedEvents(&reloj, QEvent::MetaCall);
        if (repintar) QCoreApplication::processEvents();
    }
    const double porPasada =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
        double(estado.iterations());
    if (reloj.marcadas() != 40 * long(estado.iterations()))
        estado.SkipWithError("the pass did not mark every view");
    // 62 passes a second: the share of the main thread in percent.
    estado.counters["hilo_principal_%"] = 62 * 100 * porPasada;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    registrar<Panel>(controles[0]);
    registrar<Etiqueta>(controles[1]);
    registrar<BotonDJ>(controles[2]);
    registrar<BotonDJ>(controles[3]);
    registrar<BotonMantener>(controles[4]);
    registrar<Perilla>(controles[5]);
    registrar<Fader>(controles[6]);
    registrar<CrossfaderVista>(controles[7]);
    registrar<MenuEfecto>(controles[8]);
    registrar<VistaVumetro>(controles[9]);
    registrar<VistaTiempo>(controles[10]);
    benchmark::RegisterBenchmark("reloj/40_vistas/pasada", [](benchmark::State& s) {
        relojCon40(s, false);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("reloj/40_vistas/pasada_y_repintado", [](benchmark::State& s) {
        relojCon40(s, true);
    })->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
