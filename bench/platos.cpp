// Two deck panels in the turntable style and the full mixer beside them, both decks
// playing, in one window at a device pixel ratio of 2 (the offscreen screen scaled by 2):
// - one pass of the display clock: the turntables, waveforms, meters and time readouts
//   marked and repainted through Qt's own repaint of the window, as CPU time of the main
//   thread (the engine's tick, which moves the playheads, runs outside the measurement);
// - one step of a knob drag and of a fader drag, from the mouse event to the end of the
//   repaint it causes.

#include "decks/MezclaPlato.h"
#include "motorBench.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/decks/VistaPlato.h"
#include "ui/mixer/CanalMezcla.h"
#include "ui/mixer/VistaMezclador.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace tarvela;

// The window, made once: deck 1, the mixer of decks 1 and 2, deck 2; both decks playing
// one-minute tracks.
struct Mesa {
    QWidget ventana;
    VistaMezclador* mezclador;

    Mesa() {
        Motor& m = bench::motorPaneles();
        Deck& uno = bench::cargarPaneles(m.deck(0), bench::tonoPaneles(220, 60), 60);
        Deck& dos = bench::cargarPaneles(m.deck(1), bench::tonoPaneles(330, 60), 60);
        auto* fila = new QHBoxLayout(&ventana);
        fila->addWidget(new VistaPlato(uno, m, EstiloPlato::vinilo), 1);
        mezclador = new VistaMezclador(m, {&uno, &dos});
        fila->addWidget(mezclador);
        fila->addWidget(new VistaPlato(dos, m, EstiloPlato::vinilo), 1);
        ventana.resize(1280, 640);
        ventana.show();
        QApplication::processEvents();
        uno.reproducir();
        dos.reproducir();
        // The passes are the benchmark's: the clock's own thread would add its own.
        RelojPantalla::compartido().parar();
        for (int k = 0; k < 10; ++k)
            pasar();
    }

    // One engine tick, then one pass of the clock, measured.
    double pasar() {
        bench::motorPaneles().tick();
        const double c0 = bench::cpuHilo();
        RelojPantalla::compartido().pasada();
        QApplication::sendPostedEvents();
        return bench::cpuHilo() - c0;
    }
};

std::unique_ptr<Mesa> laMesa;

Mesa& mesa() {
    if (!laMesa) laMesa = std::make_unique<Mesa>();
    return *laMesa;
}

void BM_PasadaPlatosMezclador(benchmark::State& estado) {
    Mesa& m = mesa();
    if (m.ventana.devicePixelRatioF() != 2) estado.SkipWithError("not at ratio 2");
    long antes = RelojPantalla::compartido().marcadas();
    for (auto _ : estado)
        estado.SetIterationTime(m.pasar());
    estado.counters["vistas"] = double(RelojPantalla::compartido().marcadas() - antes) /
                                double(std::max<int64_t>(1, estado.iterations()));
}
BENCHMARK(BM_PasadaPlatosMezclador)->UseManualTime()->Unit(benchmark::kMillisecond);

void mouse(QWidget& w, QEvent::Type tipo, QPointF p) {
    QMouseEvent e(tipo, p, w.mapToGlobal(p), Qt::LeftButton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(&w, &e);
}

// Drag steps up and down over the control, each until its repaint is done.
void arrastre(benchmark::State& estado, QWidget& w, QPointF desde, double paso) {
    mouse(w, QEvent::MouseButtonPress, desde);
    QApplication::sendPostedEvents();
    double dy = 0, sentido = 1;
    for (auto _ : estado) {
        dy += sentido * paso;
        if (std::abs(dy) > 40) sentido = -sentido;
        const double c0 = bench::cpuHilo();
        mouse(w, QEvent::MouseMove, desde + QPointF(0, dy));
        QApplication::sendPostedEvents();
        estado.SetIterationTime(bench::cpuHilo() - c0);
    }
    mouse(w, QEvent::MouseButtonRelease, desde + QPointF(0, dy));
}

void BM_ArrastrePerilla(benchmark::State& estado) {
    Perilla& p = mesa().mezclador->canales()[0]->agudos();
    arrastre(estado, p, p.cuadro().center(), 3);
}
BENCHMARK(BM_ArrastrePerilla)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ArrastreFader(benchmark::State& estado) {
    Fader& f = mesa().mezclador->canales()[1]->fader();
    arrastre(estado, f, QRectF(f.rect()).center(), 2);
}
BENCHMARK(BM_ArrastreFader)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Every window at a device pixel ratio of 2, as on a high-density screen.
    setenv("QT_SCALE_FACTOR", "2", 0);
    return tarvela::bench::principalBench(argc, argv, {}, [] { laMesa.reset(); });
}
