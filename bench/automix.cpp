// The Automix views, as they cost the main thread (its CPU time) at a device pixel ratio of 2
// (the offscreen screen scaled by 2), with decks 1 and 2 playing silent 6-minute tracks:
//
//   barra/cuenta        the status bar's refresh, texts and repaint, while it counts down to
//                       the mix point (goal: under 1 ms)
//   barra/mezclando     the same while a transition runs and its progress bar moves
//   pagina/transicion   the Automix page's pass of the display clock while a transition runs:
//                       its refresh, the clock marking the views that follow it (waveforms,
//                       time readouts, meters) and their repaint (goal: under 4 ms)
//
// The engine ticks between measured passes (not measured); a transition lasts 60 s and starts
// again when it ends, so every pass has one running.

#include "automix/Automix.h"
#include "library/Biblioteca.h"
#include "medida.h"
#include "motorBench.h"
#include "ui/automix/BarraAutomix.h"
#include "ui/automix/VistaAutomix.h"
#include "ui/controls/RelojPantalla.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace tarvela {
namespace {

std::unique_ptr<bench::Escenario> escenario;

Motor& motor() {
    return *escenario->motor;
}

// Deck 1 plays, deck 2 holds the next track; Automix on, counting down.
void cuentaAtras() {
    Automix& a = automixDe(motor());
    a.ponerActivo(false);
    escenario->cargar(0, 360, true);
    escenario->cargar(1, 361, false);
    motor().ponerCrossfader(-1);
    a.ponerActivo(true);
}

// A transition runs, whichever deck it goes to.
void mezclando() {
    Automix& a = automixDe(motor());
    if (a.transicionando()) return;
    if (!motor().deck(0).tocando() && !motor().deck(1).tocando()) cuentaAtras();
    a.adelantar();
    escenario->fondo->ejecutar();
    QCoreApplication::processEvents();
    if (!a.transicionando()) std::abort();
}

template <class Antes, class Medido>
void medir(benchmark::State& estado, Antes antes, Medido medido) {
    for (auto _ : estado) {
        antes();
        const double t = bench::cpuHilo();
        medido();
        estado.SetIterationTime(bench::cpuHilo() - t);
    }
}

void tick() {
    motor().tick();
}

void barra(benchmark::State& estado, bool transicion) {
    cuentaAtras();
    BarraAutomix b(motor(), automixDe(motor()));
    b.resize(1280, b.sizeHint().height());
    b.show();
    QCoreApplication::processEvents();
    if (transicion) mezclando();
    medir(
        estado,
        [&] {
            tick();
            if (transicion) mezclando();
        },
        [&] {
            b.refrescar();
            b.repaint();
        });
    if (!transicion && !automixDe(motor()).faltaParaMezcla())
        estado.SkipWithError("the bar was not counting down");
    estado.counters["dpr"] = b.devicePixelRatioF();
}

void pagina(benchmark::State& estado) {
    cuentaAtras();
    VistaAutomix p(motor(), automixDe(motor()), motor().biblioteca());
    p.resize(1440, 600);
    p.show();
    QCoreApplication::processEvents();
    // Passes come only from here, one a measured frame.
    RelojPantalla& reloj = RelojPantalla::compartido();
    reloj.parar();
    mezclando();
    medir(
        estado,
        [] {
            tick();
            mezclando();
        },
        [&] {
            p.refrescar();
            reloj.pasada();
            QCoreApplication::processEvents();
        });
    estado.counters["vistas_marcadas"] = double(reloj.marcadas()) / double(reloj.pasadas());
    estado.counters["dpr"] = p.devicePixelRatioF();
}

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    using namespace tarvela;
    setenv("QT_SCALE_FACTOR", "2", 1);
    const std::filesystem::path casa = bench::casaBench().raiz;
    setenv("TARVDJ_DATOS", (casa / "datos").c_str(), 1);
    return bench::principalBench(
        argc, argv,
        [&] {
            escenario = std::make_unique<bench::Escenario>(casa);
            Preferencias p = escenario->motor->prefs();
            p.automixDuracionAuto = false;
            p.automixSegundos = 60;
            escenario->motor->ponerPrefs(p);
            escenario->motor->biblioteca().ponerPistas(
                {bench::pistaLarga(casa, 360), bench::pistaLarga(casa, 361)});

            const auto registrar = [](const char* nombre, auto f) {
                benchmark::RegisterBenchmark(nombre, f)->UseManualTime()->Unit(
                    benchmark::kMicrosecond);
            };
            registrar("barra/cuenta", [](benchmark::State& s) { barra(s, false); });
            registrar("barra/mezclando", [](benchmark::State& s) { barra(s, true); });
            registrar("pagina/transicion", pagina);
        },
        [] { escenario.reset(); });
}
