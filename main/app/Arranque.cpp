/*
 * Turns the command line into one decision: an unattended mode, an answer in text, or the window.
 * main() prepares the environment and ejecutar() runs what elegir() picked, through a RutinasModo
 * table whose routines give the exit status. What Qt reads at its start, such as environment
 * variables and the GL sharing attribute, has to be set before the application object is built.
 * elegir() depends on nothing but the list, so main() and ejecutar() reach the same choice from
 * the same arguments.
 */
#include "app/Arranque.h"

#include "app/AplicacionSegura.h"
#include "app/OpcionesLinea.h"
#include "app/TarvelaDJ.h"
#include "app/captura/CapturaInterfaz.h"
#include "app/traduccionQt.h"
#include "audio/ajustes.h"
#include "plataforma/BusSesion.h"
#include "plataforma/RegistroFFmpeg.h"
#include "selftest/PruebaLoop.h"
#include "selftest/PruebaMotor.h"
#include "selftest/PruebaSync.h"
#include "selftest/PruebaTiempos.h"
#include "ui/video/CaminoVideo.h"

#include <cstdio>

namespace tarvela {

namespace {

// The switch's index at its first occurrence, when at least `minimo` arguments follow it.
std::optional<qsizetype> buscar(const QStringList& args, const char* interruptor, int minimo) {
    // The count takes whatever follows, other switches included. For {program, --prueba-sync, a,
    // b} i is 1 and 4 - 1 - 1 = 2 arguments follow, fewer than 3, so there is no match.
    const qsizetype i = args.indexOf(QString::fromLatin1(interruptor));
    if (i < 0 || args.size() - i - 1 < minimo) return std::nullopt;
    return i;
}

} // namespace

RutinasModo RutinasModo::programa() {
    RutinasModo r;
    r.prueba = [](const QStringList& a) { return tarvela::pruebaMotor(a); };
    // The tarvela:: qualification is needed: inside this member function the bare name would mean
    // the std::function member of the same name, not the free routine.
    r.pruebaSync = [](const QString& a, const QString& b, const QString& s) {
        return tarvela::pruebaSync(a, b, s);
    };
    r.pruebaLoop = [](const QString& p, const QString& s, const QString& r) {
        return tarvela::pruebaLoop(p, s, r);
    };
    r.pruebaTiempos = [](const QStringList& a) { return tarvela::pruebaTiempos(a); };
    r.ventana = [] { return TarvelaDJ::iniciar(); };
    r.captura = [](const QString& imagen, const QStringList& a) {
        return tarvela::capturaInterfaz(imagen, a);
    };
    return r;
}

std::optional<EleccionModo> Arranque::elegir(const QStringList& args) {
    // The match is exact, so --prueba does not catch --prueba-sync.
    if (const auto i = buscar(args, "--prueba", 0))
        return EleccionModo{ModoLinea::prueba, args.mid(*i + 1)};
    // The minimum must cover the arguments that ejecutar() reads by index: a[0] to a[2] need 3.
    // mid() drops whatever comes after them.
    if (const auto i = buscar(args, "--prueba-sync", 3))
        return EleccionModo{ModoLinea::pruebaSync, args.mid(*i + 1, 3)};
    if (const auto i = buscar(args, "--prueba-loop", 3))
        return EleccionModo{ModoLinea::pruebaLoop, args.mid(*i + 1, 3)};
    if (const auto i = buscar(args, "--prueba-tiempos", 0))
        return EleccionModo{ModoLinea::pruebaTiempos, args.mid(*i + 1)};
    if (const auto i = buscar(args, "--captura", 1))
        return EleccionModo{ModoLinea::captura, args.mid(*i + 1)};
    return std::nullopt;
}

int Arranque::ejecutar(const QStringList& argumentos, const RutinasModo& rutinas) {
    const auto e = elegir(argumentos);
    const auto sinRutina = [](const char* mensaje) {
        std::fprintf(stderr, "%s\n", mensaje);
        return 1;
    };
    if (!e) {
        // Coming from main() this finds nothing to answer, as main() has already returned for such
        // arguments; it serves direct callers.
        if (const auto estado = responderLinea(argumentos)) return *estado;
        return rutinas.ventana ? rutinas.ventana() : sinRutina(sinVentana);
    }
    // The modes print their own lines, on standard output only: a damaged file is named by
    // the deck's message, not by FFmpeg's notes.
    silenciarRegistroFFmpeg(true);
    const QStringList& a = e->argumentos;
    switch (e->modo) {
    case ModoLinea::prueba:
        return rutinas.prueba(a);
    case ModoLinea::pruebaSync:
        return rutinas.pruebaSync(a[0], a[1], a[2]);
    case ModoLinea::pruebaLoop:
        return rutinas.pruebaLoop(a[0], a[1], a[2]);
    case ModoLinea::pruebaTiempos:
        return rutinas.pruebaTiempos(a);
    case ModoLinea::captura:
        if (!rutinas.captura) return sinRutina(sinCaptura);
        return rutinas.captura(a[0], a.mid(1));
    }
    return 1;
}

bool Arranque::fueraDePantalla(ModoLinea modo) {
    // A variable that is set but empty counts as not set, here and for the display.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
    const bool conPantalla =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return modo != ModoLinea::captura || !conPantalla;
}

int Arranque::main(int argc, char** argv) {
    encauzarRegistroFFmpeg();
    noLanzarBusDeSesion();
    // Copied before QApplication exists, because its constructor removes from argv the options
    // that Qt recognises.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));
    const auto e = elegir(argumentos);
    // The usage and the version need no display.
    if (const auto estado = e ? std::nullopt : responderLinea(argumentos)) return *estado;
    const RutinasModo rutinas = RutinasModo::programa();
    apartarAjustesQt();

    // Without a display Qt would end the process with a message of its own.
    if (!e && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s\n", sinPantalla);
        return 1;
    }
    // Qt chooses its platform while the application is constructed, so the variable would have no
    // effect if set later.
    if (e && fueraDePantalla(e->modo)) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The video previews' GL views share one context family (set before the application).
    if (!openGLSoloPorSoftware()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    AplicacionSegura app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvela DJ"));
    if (!instalarEspanol(app) && !e) std::fprintf(stderr, "%s\n", sinTraduccionQt);
    // The capture shows the window as the program does.
    if (e && e->modo == ModoLinea::captura) TarvelaDJ::prepararAspecto(app);
    return ejecutar(argumentos, rutinas);
}

} // namespace tarvela
