// The program's start and end with a library of 100,000 tracks, in a process of its own each
// run, under `xvfb-run -a -s "-screen 0 1920x1080x24"` (or on a desktop):
//
//   arranque/primeraPintura  from starting the process to the end of the main window's first
//                            complete paint (the whole window drawn and handed to the
//                            screen); goal under 1.5 s on two cores of a quiet machine.
//   arranque/primeraPintura/vacia  the same with an empty library; goal under 0.8 s.
//   arranque/salida          from SIGTERM to the end of the process (the library saved, the
//                            sound stopped); goal under 1 s.
//
// Wall-clock time, measured by this program around its child: the child is this program
// again ("--hijo"), which starts the window exactly as tarvela-dj does and says on standard
// output when its first paint is done. The sound goes to "Sin salida". Run with
// --benchmark_repetitions=5 for the medians.

#include "app/TarvelaDJ.h"
#include "app/ventana/VentanaPrincipal.h"
#include "audio/Dispositivos.h"
#include "bibliotecaGenerada.h"
#include "decks/Motor.h"
#include "decks/Preferencias.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/BusSesion.h"
#include "ui/video/CaminoVideo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

namespace tarvela::bench {
namespace {

// The child: the window's start as the program's entry makes it, and one line when the
// first expose of the main window has been painted.
class PrimeraPintura : public QObject {
public:
    explicit PrimeraPintura(std::function<void()> alPintar) : alPintar_(std::move(alPintar)) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!hecho && e->type() == QEvent::Expose) {
            auto* w = qobject_cast<QWindow*>(o);
            if (w && w->title() == QStringLiteral("Tarvela DJ") && w->isExposed()) {
                hecho = true;
                // Queued: runs once this expose (and the paint it asks for) is handled.
                QTimer::singleShot(0, alPintar_);
            }
        }
        return false;
    }
    bool hecho = false;

private:
    std::function<void()> alPintar_;
};

int hijo(int argc, char** argv) {
    noLanzarBusDeSesion();
    if (!openGLSoloPorSoftware()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvela DJ"));
    PrimeraPintura pintura([] {
        std::printf("pintada\n");
        std::fflush(stdout);
    });
    app.installEventFilter(&pintura);
    return TarvelaDJ::iniciar();
}

// Where the time goes (`--fases`, on standard error): the application object, the engine (the
// library read), the window made, the first turn of the loop; then the engine's shutdown and
// the end of the loop with the teardown of the windows and the engine.
const fs::path& datos();

int fases(int argc, char** argv) {
    noLanzarBusDeSesion();
    setenv("TARVDJ_DATOS", datos().c_str(), 1);
    QElapsedTimer t;
    t.start();
    if (!openGLSoloPorSoftware()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const auto decir = [&](const char* que) {
        std::fprintf(stderr, "%-10s %6lld ms\n", que, static_cast<long long>(t.elapsed()));
    };
    decir("aplicacion");
    PrimeraPintura pintura([&] { decir("pintada"); });
    app.installEventFilter(&pintura);
    TarvelaDJ::prepararAspecto(app);
    TarvelaDJ a;
    a.motor();
    decir("motor");
    a.ventana();
    decir("ventana");
    QTimer::singleShot(0, [&] {
        decir("bucle");
        QTimer::singleShot(500, [&] {
            t.restart();
            a.motor().detenerTodo();
            decir("detener");
            a.salir();
        });
    });
    const int r = a.ejecutar();
    decir("fin");
    return r;
}

// The settings (the silent output) written into a data folder.
fs::path conAjustes(const fs::path& c) {
    fs::create_directories(c);
    AlmacenQSettings a(QString::fromStdString((c / "ajustes-prueba.ini").string()));
    Preferencias p;
    p.dispositivoSalida = QString::fromLatin1(Dispositivos::uidSinSalida);
    p.guardar(a);
    return c;
}

// The generated library and the settings in a data folder of its own.
const fs::path& datos() {
    static const fs::path carpeta = conAjustes(entorno().carpeta);
    return carpeta;
}

// The settings alone: a library yet to be made.
const fs::path& datosVacios() {
    static const fs::path carpeta = conAjustes(entorno().carpeta / "vacia");
    return carpeta;
}

QString programa;

struct Vuelta {
    double pintura = 0;
    double salida = 0;
    bool bien = false;
};

Vuelta unaVuelta(const fs::path& carpetaDatos) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVDJ_DATOS", QString::fromStdString(carpetaDatos.string()));
    env.remove("QT_QPA_PLATFORM");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    Vuelta v;
    QElapsedTimer t;
    t.start();
    p.start(programa, {"--hijo"});
    QByteArray salida;
    while (!salida.contains("pintada\n") && p.waitForReadyRead(30000))
        salida += p.readAllStandardOutput();
    if (!salida.contains("pintada\n")) {
        p.kill();
        p.waitForFinished();
        return v;
    }
    v.pintura = t.nsecsElapsed() * 1e-9;
    t.restart();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    const bool fin = p.waitForFinished(30000);
    v.salida = t.nsecsElapsed() * 1e-9;
    v.bien = fin && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!fin) p.kill();
    return v;
}

void BM_Arranque(benchmark::State& estado, bool pintura, bool vacia) {
    for (auto _ : estado) {
        const Vuelta v = unaVuelta(vacia ? datosVacios() : datos());
        if (!v.bien) {
            estado.SkipWithError("el programa no mostró su ventana o no terminó con estado 0");
            return;
        }
        estado.SetIterationTime(pintura ? v.pintura : v.salida);
    }
}

BENCHMARK_CAPTURE(BM_Arranque, primeraPintura, true, false)
    ->Name("arranque/primeraPintura")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arranque, primeraPinturaVacia, true, true)
    ->Name("arranque/primeraPintura/vacia")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arranque, salida, false, false)
    ->Name("arranque/salida")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvela::bench

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--hijo") == 0) return tarvela::bench::hijo(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--fases") == 0) {
        return tarvela::bench::fases(argc, argv);
    }
    QCoreApplication app(argc, argv);
    tarvela::bench::programa = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
