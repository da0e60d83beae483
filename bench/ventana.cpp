// The main window as the user meets it, on a real display: run it under
// `xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench/bench_ventana`. Main-thread CPU
// time, over an engine with two generated tracks loaded (deck 1's with a picture):
//
//   construir                 from building the window at 1440 × 872 to its first complete
//                             paint on screen (goal: under 300 ms)
//   disposicion/<layout>      from "2 platos · Vinilo" (from "2 platos · Ondas" to it) to
//                             that layout, until the window is painted again and the old
//                             panels are freed (goal: under 150 ms)
//   divisor/reloj:1           one step of a drag on the mixer's splitter that leaves k as it
//                             is, until what moved is painted (goal: under 8 ms), with the
//                             display clock's passes that fall within the step
//   divisor/reloj:0           the same step alone, the clock stopped; both count the views
//                             painted per step
//   reloj_4_platos            one pass of the display clock in "4 platos" with the four decks
//                             playing, until every view that follows it is painted (goal:
//                             under 10 ms: the window keeps 60 frames a second)
//   crossfader                one move of the crossfader, until what depends on it is
//                             painted (goal: under 3 ms); "pintados" counts the crossfader's
//                             own paints per move (1: each move was drawn), "vistas" every
//                             view painted per move

#include "app/ventana/Principal.h"
#include "app/ventana/VisibilidadZonas.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "platosGenerados.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/RelojPantalla.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tarvela {
namespace {

namespace fs = std::filesystem;

// Everything the program writes lives in a temporary home, removed at the end.
bench::CasaTemporal& casa() {
    static bench::CasaTemporal c;
    return c;
}

struct Escena {
    std::unique_ptr<Motor> motor;
    std::shared_ptr<AlmacenQSettings> ajustes;
    std::unique_ptr<VisibilidadZonas> zonas;

    Escena() {
        EntornoMotor e;
        e.carpetaDatos = casa().raiz / "datos";
        fs::create_directories(*e.carpetaDatos);
        // The real settings file: each save syncs it to the disk, as the program's does.
        ajustes = std::make_shared<AlmacenQSettings>(
            QString::fromStdString((casa().raiz / "ajustes.ini").string()));
        e.ajustes = ajustes;
        e.temporizador = false;
        e.mostrarArchivo = [](const fs::path&) {};
        motor = std::make_unique<Motor>(std::move(e));
        acoplarAutomix(*motor);
        zonas = std::make_unique<VisibilidadZonas>(*ajustes);
        bench::cargarPistasGeneradas(*motor, casa().raiz / "pistas",
                                     {"pista-b.mp4", "pista-a.wav", "pista-a.wav", "pista-b.mp4"});
        motor->ponerDisposicion(Disposicion::vinilo);
    }

    std::unique_ptr<Principal> ventana() const {
        auto v = std::make_unique<Principal>(*motor, *zonas);
        v->resize(1440, 872);
        return v;
    }
};

// Made at first use, gone before the application object.
std::unique_ptr<Escena> laEscena;
Escena& escena() {
    if (!laEscena) laEscena = std::make_unique<Escena>();
    return *laEscena;
}

// What is pending, then the window painted: layouts, queued reactions, redraws.
void pintarPendiente(QWidget& w) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    w.repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pending events only: what the event loop does next (the redraws Qt asked for included).
void atenderPendiente() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

void BM_Construir(benchmark::State& estado) {
    Escena& e = escena();
    for (auto _ : estado) {
        const double t0 = bench::cpuHilo();
        std::unique_ptr<Principal> v = e.ventana();
        if (!bench::mostrarVentana(*v)) {
            estado.SkipWithError("la ventana no se mostró");
            return;
        }
        estado.SetIterationTime(bench::cpuHilo() - t0);
        v.reset();
        QCoreApplication::processEvents();
    }
}

void BM_Disposicion(benchmark::State& estado) {
    Escena& e = escena();
    const auto d = static_cast<Disposicion>(estado.range(0));
    estado.SetLabel(textoCrudo(d).toStdString());
    std::unique_ptr<Principal> v = e.ventana();
    bench::mostrarVentana(*v);
    const Disposicion desde = d == Disposicion::vinilo ? Disposicion::ondas : Disposicion::vinilo;
    for (auto _ : estado) {
        e.motor->ponerDisposicion(desde);
        pintarPendiente(*v);
        const double t0 = bench::cpuHilo();
        e.motor->ponerDisposicion(d);
        pintarPendiente(*v);
        estado.SetIterationTime(bench::cpuHilo() - t0);
    }
    e.motor->ponerDisposicion(Disposicion::vinilo);
}

// The pointer at a point of the screen, as the window system reports it: the splitter
// follows screen positions, whatever it moved meanwhile.
void mover(QWidget& w, QPointF global, QEvent::Type tipo = QEvent::MouseMove,
           Qt::MouseButtons botones = Qt::LeftButton) {
    QMouseEvent ev(tipo, w.mapFromGlobal(global), global, Qt::LeftButton, botones, {});
    QApplication::sendEvent(&w, &ev);
}

// Counts the paints of the widgets of one window: of one class, and of all.
class ContadorPintados : public QObject {
public:
    ContadorPintados(QWidget& ventana, const char* clase) : ventana_(ventana), clase_(clase) {
        qApp->installEventFilter(this);
    }
    long deClase = 0, todos = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == &ventana_) {
            ++todos;
            if (o->inherits(clase_)) ++deClase;
        }
        return false;
    }

private:
    QWidget& ventana_;
    const char* clase_;
};

void BM_Divisor(benchmark::State& estado) {
    Escena& e = escena();
    e.motor->ponerDisposicion(Disposicion::vinilo);
    std::unique_ptr<Principal> v = e.ventana();
    bench::mostrarVentana(*v);
    // reloj:0, the step alone; reloj:1, with the display clock's passes that fall within it,
    // as the program runs.
    if (estado.range(0) == 0) RelojPantalla::compartido().parar();
    Divisor& d = *v->partes().divisores[0];
    const double k = v->k();
    const QPointF pulsado = d.mapToGlobal(QPointF(3, 40));
    mover(d, pulsado, QEvent::MouseButtonPress);
    atenderPendiente();
    const int ancho = v->partes().mezclador->width();
    ContadorPintados pintados(*v, "tarvela::VistaMezclador");
    int paso = 0;
    double pared = 0;
    for (auto _ : estado) {
        const auto p0 = std::chrono::steady_clock::now();
        const double t0 = bench::cpuHilo();
        // Back and forth by a pixel: the mixer 2 wider, then as before.
        mover(d, pulsado - QPointF(++paso % 2, 0));
        atenderPendiente();
        estado.SetIterationTime(bench::cpuHilo() - t0);
        pared += std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count();
    }
    // The main thread's wall time per step, which a synced write of the settings file holds
    // without using the processor.
    estado.counters["pared_ms"] = 1000 * pared / paso;
    estado.counters["mezclador"] = double(pintados.deClase) / paso;
    estado.counters["vistas"] = double(pintados.todos) / paso;
    const int despues = v->partes().mezclador->width();
    mover(d, pulsado, QEvent::MouseButtonRelease, Qt::NoButton);
    if (v->k() != k) estado.SkipWithError("k cambió");
    if (despues != ancho + 2 * (paso % 2)) estado.SkipWithError("el mezclador no siguió");
}

void BM_Reloj4Platos(benchmark::State& estado) {
    Escena& e = escena();
    e.motor->ponerDisposicion(Disposicion::cuatro);
    std::unique_ptr<Principal> v = e.ventana();
    bench::mostrarVentana(*v);
    for (int i = 0; i < 4; ++i)
        e.motor->deck(i).reproducir();
    // The passes are the benchmark's own: the clock's thread queues none meanwhile.
    RelojPantalla& reloj = RelojPantalla::compartido();
    reloj.parar();
    atenderPendiente();
    for (auto _ : estado) {
        e.motor->tick();
        atenderPendiente();
        const double t0 = bench::cpuHilo();
        reloj.pasada();
        atenderPendiente();
        estado.SetIterationTime(bench::cpuHilo() - t0);
    }
    estado.counters["vistas"] = reloj.registradas();
    for (int i = 0; i < 4; ++i)
        e.motor->deck(i).pausar(false);
    e.motor->ponerDisposicion(Disposicion::vinilo);
}

void BM_Crossfader(benchmark::State& estado) {
    Escena& e = escena();
    e.motor->ponerDisposicion(Disposicion::vinilo);
    std::unique_ptr<Principal> v = e.ventana();
    bench::mostrarVentana(*v);
    // Only the move's own redraws: the display clock queues no pass meanwhile.
    RelojPantalla::compartido().parar();
    atenderPendiente();
    ContadorPintados pintados(*v, "tarvela::CrossfaderVista");
    int paso = 0;
    long sinPintar = 0;
    for (auto _ : estado) {
        const long antes = pintados.deClase;
        const double t0 = bench::cpuHilo();
        e.motor->ponerCrossfader((++paso % 2) ? 0.25 : -0.25);
        atenderPendiente();
        estado.SetIterationTime(bench::cpuHilo() - t0);
        if (pintados.deClase == antes) ++sinPintar;
    }
    estado.counters["pintados"] = double(pintados.deClase) / paso;
    estado.counters["vistas"] = double(pintados.todos) / paso;
    if (sinPintar > 0) estado.SkipWithError("un movimiento no repintó el crossfader");
    e.motor->ponerCrossfader(0);
}

BENCHMARK(BM_Construir)
    ->Name("construir")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_Disposicion)
    ->Name("disposicion")
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_Divisor)
    ->Name("divisor")
    ->ArgName("reloj")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reloj4Platos)->Name("reloj_4_platos")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crossfader)->Name("crossfader")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    return tarvela::bench::correrConVentanas(argc, argv, tarvela::casa().raiz,
                                             [] { tarvela::laEscena.reset(); });
}
