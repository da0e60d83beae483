// The track list's view over a library of 100,000 tracks, 1440 × 600 at a device pixel ratio
// of 2, each figure the main thread's CPU time until the list is painted again:
//   - a scroll step of three rows, at the top, the middle and the end of the list;
//   - a click that marks a row;
//   - a search keystroke, under each sort column (0: none);
// and, once, the heap the shown list takes for itself (the library's tracks not counted).

#include "bibliotecaGenerada.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/library/CampoBusqueda.h"
#include "ui/library/ListaPistas.h"
#include "ui/library/ModeloPistas.h"
#include "ui/library/VistaFilas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace tarvela {
namespace {

// Counts the paints of the rows.
class Pinturas : public QObject {
public:
    long n = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

struct Escena {
    std::unique_ptr<Motor> motor;
    std::unique_ptr<ListaPistas> lista;
    Pinturas pinturas;

    Escena() {
        EntornoMotor e;
        e.carpetaDatos = bench::entorno().carpeta;
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        motor = std::make_unique<Motor>(std::move(e));
        Biblioteca& b = motor->biblioteca();
        while (b.importando())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        b.guardarYa();
    }

    void mostrar() {
        lista = std::make_unique<ListaPistas>(*motor, motor->biblioteca());
        lista->resize(1440, 600);
        lista->show();
        lista->filas().viewport()->installEventFilter(&pinturas);
        esperarPintura();
    }

    // Runs the event loop over what is waiting, painted or not (the set-up of a measurement).
    void asentar() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    // Runs the event loop until the rows have been painted again.
    void esperarPintura() {
        const long antes = pinturas.n;
        for (int i = 0; i < 2000 && pinturas.n == antes; ++i) {
            QCoreApplication::processEvents();
            if (pinturas.n == antes) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (pinturas.n == antes) {
            std::fprintf(stderr, "la lista no se pintó\n");
            std::abort();
        }
    }
};

Escena* actual = nullptr;

Escena& escena() {
    return *actual;
}

// Three rows down, then back up, around a point of the list (0 top … 1 end).
void BM_Desplazar(benchmark::State& estado, double donde) {
    Escena& e = escena();
    e.motor->biblioteca().ponerBusqueda({});
    e.motor->biblioteca().ponerOrden(ColumnaOrden::ninguna);
    e.asentar();
    QScrollBar* barra = e.lista->filas().verticalScrollBar();
    const int paso = 3 * static_cast<int>(e.motor->prefs().altoFila);
    const int base =
        std::clamp(static_cast<int>(donde * barra->maximum()), 0, barra->maximum() - paso);
    barra->setValue(base);
    e.asentar();
    bool abajo = true;
    for (auto _ : estado) {
        const double t = bench::cpuHilo();
        barra->setValue(abajo ? base + paso : base);
        e.esperarPintura();
        estado.SetIterationTime(bench::cpuHilo() - t);
        abajo = !abajo;
    }
}
BENCHMARK_CAPTURE(BM_Desplazar, arriba, 0.0)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Desplazar, medio, 0.5)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Desplazar, final, 1.0)->Unit(benchmark::kMillisecond)->UseManualTime();

// A plain click on one of two rows in turn, as the mouse gives it.
void BM_MarcarClic(benchmark::State& estado) {
    Escena& e = escena();
    VistaFilas& v = e.lista->filas();
    v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum() / 2);
    e.asentar();
    const auto enFila = [&](int i) {
        const QModelIndex primera = v.indexAt(QPoint(100, 2));
        return v.visualRect(e.lista->modelo().index(primera.row() + i, 0)).center() -
               QPoint(300, 0);
    };
    int k = 0;
    for (auto _ : estado) {
        const QPoint p = enFila(2 + (k++ % 2) * 3);
        const double t = bench::cpuHilo();
        QMouseEvent apretar(QEvent::MouseButtonPress, p, v.viewport()->mapToGlobal(p),
                            Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(v.viewport(), &apretar);
        QMouseEvent soltar(QEvent::MouseButtonRelease, p, v.viewport()->mapToGlobal(p),
                           Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(v.viewport(), &soltar);
        e.esperarPintura();
        estado.SetIterationTime(bench::cpuHilo() - t);
    }
    e.motor->biblioteca().ponerMarcadas({});
}
BENCHMARK(BM_MarcarClic)->Unit(benchmark::kMillisecond)->UseManualTime();

// Typing into the search field, one keystroke per iteration (a digit, or a deletion back
// to the start; each changes what is listed), under a sort column.
void BM_Tecla(benchmark::State& estado) {
    static const char tecleado[] = "4213";
    Escena& e = escena();
    Biblioteca& b = e.motor->biblioteca();
    const auto columna = static_cast<ColumnaOrden>(estado.range(0));
    estado.SetLabel(crudo(columna).toStdString());
    b.ponerBusqueda({});
    b.ponerOrden(columna);
    e.asentar();
    QLineEdit& campo = e.lista->campo();
    const int n = static_cast<int>(std::size(tecleado)) - 1;
    int k = 0;
    for (auto _ : estado) {
        const int i = k++ % (2 * n);
        QKeyEvent tecla(QEvent::KeyPress, i < n ? Qt::Key_A : Qt::Key_Backspace, {},
                        i < n ? QString(QChar(tecleado[i])) : QString());
        const double t = bench::cpuHilo();
        QApplication::sendEvent(&campo, &tecla);
        e.esperarPintura();
        e.asentar();
        estado.SetIterationTime(bench::cpuHilo() - t);
    }
    b.ponerBusqueda({});
    b.ponerOrden(ColumnaOrden::ninguna);
}
BENCHMARK(BM_Tecla)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "2", 1);
    QApplication app(argc, argv);
    auto escena = std::make_unique<tarvela::Escena>();
    tarvela::actual = escena.get();
    {
        // The list's own heap: what showing it over the whole library adds, the library's
        // sort ranks and search texts aside (worked out before).
        const tarvela::Biblioteca& b = escena->motor->biblioteca();
        (void)b.posicionesLista();
        const size_t antes = mallinfo2().uordblks;
        escena->mostrar();
        const size_t despues = mallinfo2().uordblks;
        std::fprintf(stderr, "Memoria propia de la lista mostrada: %.2f MB (%zu filas)\n",
                     (double(despues) - double(antes)) / 1e6,
                     escena->lista->modelo().posiciones().size());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    escena.reset();
    return 0;
}
