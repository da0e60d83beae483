// The keyboard shortcuts' filter on the application, with the 147 built-in actions and 20
// combinations of the user's: a key press from its arrival in the application until its
// action has run (the action chosen does next to nothing: it counts a search request), alone
// and with the shortcut check Qt makes before every press; and any other event, which the
// filter sees too, for every event of the program.

#include "app/atajos/Atajos.h"
#include "automix/Automix.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/DistribucionTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tarvela {
namespace {

// X key code of the "b" key of a PC keyboard.
constexpr uint32_t teclaB = 56;

struct Banco {
    std::filesystem::path carpeta;
    std::unique_ptr<Motor> motor;
    AlmacenMemoria almacen;
    std::unique_ptr<Atajos> atajos;
    QWidget vista;

    Banco() {
        char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
        if (!mkdtemp(plantilla)) std::abort();
        carpeta = plantilla;
        EntornoMotor e;
        e.carpetaDatos = carpeta;
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        motor = std::make_unique<Motor>(std::move(e));
        acoplarAutomix(*motor);
        atajos = std::make_unique<Atajos>(almacen);
        atajos->ponerTeclado(
            DistribucionTeclado::deTexto("xkb_keymap {\n"
                                         "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                         "  xkb_types { include \"complete\" };\n"
                                         "  xkb_compat { include \"complete\" };\n"
                                         "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n};\n"));
        if (!atajos->teclado()) std::abort();
        // Twenty of the user's: deck 1's first actions on Ctrl+Alt+Super+letter, and the
        // search on Ctrl+Alt+B.
        const char* letras = "acdefghijklmnopqrst";
        for (int i = 0; i < 19; ++i)
            atajos->asignar(atajos->acciones()[size_t(i)].id,
                            Atajo{QString(QChar(letras[i])), true, true, true, false});
        atajos->asignar("b.buscar", Atajo{"b", true, true});
        if (atajos->personalizados().size() != 20) std::abort();
        atajos->instalar(*motor);
    }
    ~Banco() {
        atajos.reset();
        motor.reset();
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
    }
};

// Made in main after the application object, and gone before it.
std::unique_ptr<Banco> elBanco;

Banco& banco() {
    return *elBanco;
}

QKeyEvent busqueda(QEvent::Type tipo) {
    return QKeyEvent(tipo, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, teclaB, 0, 0,
                     QString());
}

void BM_TeclaHastaLaAccion(benchmark::State& estado) {
    Banco& b = banco();
    const int antes = b.motor->biblioteca().enfocarBusqueda();
    for (auto _ : estado) {
        QKeyEvent e = busqueda(QEvent::KeyPress);
        benchmark::DoNotOptimize(QApplication::sendEvent(&b.vista, &e));
    }
    if (b.motor->biblioteca().enfocarBusqueda() == antes) estado.SkipWithError("no corrió");
}
BENCHMARK(BM_TeclaHastaLaAccion);

// Qt asks whether a shortcut of the menus may take the key before it goes down.
void BM_TeclaConSuAnticipacion(benchmark::State& estado) {
    Banco& b = banco();
    for (auto _ : estado) {
        QKeyEvent antes = busqueda(QEvent::ShortcutOverride);
        antes.ignore();
        QApplication::sendEvent(&b.vista, &antes);
        QKeyEvent e = busqueda(QEvent::KeyPress);
        benchmark::DoNotOptimize(QApplication::sendEvent(&b.vista, &e));
    }
}
BENCHMARK(BM_TeclaConSuAnticipacion);

// The filter's own cost for an event that is not a key.
void BM_OtroEvento(benchmark::State& estado) {
    Banco& b = banco();
    QObject& filtro = *b.atajos;
    QPaintEvent pintura(QRect(0, 0, 10, 10));
    QTimerEvent temporizador(1);
    QEvent actualizar(QEvent::UpdateRequest);
    QEvent* eventos[] = {&pintura, &temporizador, &actualizar};
    size_t i = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(filtro.eventFilter(&b.vista, eventos[i]));
        i = (i + 1) % 3;
    }
}
BENCHMARK(BM_OtroEvento);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    tarvela::elBanco = std::make_unique<tarvela::Banco>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tarvela::elBanco.reset();
    return 0;
}
