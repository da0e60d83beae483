// The tool tabs of a deck panel, on a loaded deck with cues, saved loops and an effect, at a
// deck panel's width and a device pixel ratio of 2. Main-thread CPU time of:
// - a tab switch, from the click on its segment to the first complete paint of the area with
//   the new tool (the old tool destroyed, the new one built, laid out and drawn): the user
//   switches tabs while playing;
// - each tool's repaint when its deck changes what it shows: the change heard, the tool's
//   controls brought up to date and the whole tool drawn again.

#include "ui/decks/Herramientas.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "medida.h"
#include "motorBench.h"
#include "ui/controls/BotonDJ.h"
#include "ui/decks/Segmentos.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace tarvela;
namespace fs = std::filesystem;

constexpr QSize tamano{400, 150};
constexpr double bpm = 120;

struct Plato : bench::MotorBench {
    Plato() : MotorBench(bpm) {
        Deck& d = cargar(0);
        // Some of everything each tool shows.
        d.buscar(2);
        d.fijarHotCue(0);
        d.renombrarCue(0, QStringLiteral("Drop"));
        d.buscar(5);
        d.fijarHotCue(3);
        d.colorCue(3, 5);
        d.autoLoop(4);
        d.guardarLoop(1);
        d.loopOff();
        d.ponerSaltoBeats(8);
        d.ponerSlotFX(0, {QStringLiteral("Echo"), true, 0.6, 0.5});
        d.ponerSlotFX(1, {QStringLiteral("Bit crusher"), false, 0.3, 0.8});
    }

    Deck& deck() const { return motor->deck(0); }
};

Plato& plato() {
    static Plato p;
    return p;
}

void clic(QWidget& w) {
    const QPointF c = QRectF(w.rect()).center();
    QMouseEvent presion(QEvent::MouseButtonPress, c, w.mapToGlobal(c), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &presion);
    QMouseEvent suelta(QEvent::MouseButtonRelease, c, w.mapToGlobal(c), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &suelta);
}

// An image of ratio 2 the size of a widget, and a painter on it.
struct Lienzo {
    explicit Lienzo(QSize t) : img(t * 2, QImage::Format_ARGB32_Premultiplied) {
        img.setDevicePixelRatio(2);
        img.fill(Qt::black);
        p.begin(&img);
    }
    // What a redraw of the widget paints, after its pending layouts.
    void pintar(QWidget& w) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QImage img;
    QPainter p;
};

void BM_CambioDePestana(benchmark::State& estado) {
    const auto destino = todasLasPestanas[size_t(estado.range(0))];
    const auto origen =
        destino == PestanaHerramienta::cues ? PestanaHerramienta::loops : PestanaHerramienta::cues;
    Herramientas h(plato().deck());
    h.resize(tamano);
    h.show();
    QApplication::processEvents();
    Lienzo l(tamano);
    for (auto _ : estado) {
        clic(h.selector().segmento(int(origen)));
        l.pintar(h);
        const double c0 = bench::cpuHilo();
        clic(h.selector().segmento(int(destino)));
        l.pintar(h);
        estado.SetIterationTime(bench::cpuHilo() - c0);
    }
    if (h.pestana() != destino) estado.SkipWithError("the tab did not change");
    estado.SetLabel(textoDe(destino).toStdString());
}
BENCHMARK(BM_CambioDePestana)->DenseRange(0, 6)->UseManualTime()->Unit(benchmark::kMillisecond);

// A change of the deck that alters what a tool shows, one way and back.
const std::function<void(Deck&, bool)> cambios[] = {
    [](Deck& d, bool x) { d.ponerEditandoCues(x); },
    [](Deck& d, bool x) { d.ponerLoopActivo(x); },
    [](Deck& d, bool x) { d.ponerSaltoBeats(x ? 4 : 8); },
    [](Deck& d, bool x) { d.ponerSlicerLoop(x); },
    [](Deck& d, bool x) { d.fijarBPM(x ? 124 : 120); },
    [](Deck& d, bool x) {
        d.ponerSlotFX(0, {QStringLiteral("Echo"), x, 0.6, 0.5});
    },
    [](Deck& d, bool) { d.alternarReverse(); },
};

void BM_RepintarAlCambiarElDeck(benchmark::State& estado) {
    const auto pestana = todasLasPestanas[size_t(estado.range(0))];
    Deck& d = plato().deck();
    const std::unique_ptr<QWidget> t = Herramientas::crear(pestana, d);
    t->resize(tamano.width(), tamano.height() - 25);
    t->show();
    QApplication::processEvents();
    Lienzo l(t->size());
    l.pintar(*t);
    bool x = false;
    for (auto _ : estado) {
        x = !x;
        const double c0 = bench::cpuHilo();
        cambios[size_t(estado.range(0))](d, x);
        l.pintar(*t);
        estado.SetIterationTime(bench::cpuHilo() - c0);
    }
    cambios[size_t(estado.range(0))](d, false);
    estado.SetLabel(textoDe(pestana).toStdString());
}
BENCHMARK(BM_RepintarAlCambiarElDeck)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return tarvela::bench::principalBench(
        argc, argv, [] { plato(); }, [] { plato().motor.reset(); });
}
