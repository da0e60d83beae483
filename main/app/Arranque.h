#pragma once

// Main thread: the process's start.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvela {

// The unattended modes the command line can ask for instead of the window.
enum class ModoLinea { prueba, pruebaSync, pruebaLoop, pruebaTiempos, captura };

// The switches of the modes, in the order they are looked for.
inline constexpr const char* interruptoresModo[] = {"--prueba", "--prueba-sync", "--prueba-loop",
                                                    "--prueba-tiempos", "--captura"};

// A mode and the arguments it receives.
struct EleccionModo {
    ModoLinea modo;
    QStringList argumentos;

    bool operator==(const EleccionModo&) const = default;
};

// The routines of the modes; each returns the exit status of the process.
struct RutinasModo {
    std::function<int(const QStringList&)> prueba;
    std::function<int(const QString&, const QString&, const QString&)> pruebaSync;
    std::function<int(const QString&, const QString&, const QString&)> pruebaLoop;
    std::function<int(const QStringList&)> pruebaTiempos;
    std::function<int(const QString&, const QStringList&)> captura;
    // The windowed application, when no mode acts; runs until it is closed.
    std::function<int()> ventana;

    // The program's own.
    static RutinasModo programa();
};

// Where the process starts: the command line alone decides between one of the unattended
// modes, whose status becomes the exit status, and the window.
class Arranque {
public:
    Arranque() = delete;

    // The whole process: argv[0] is the program's path.
    static int main(int argc, char** argv);

    // The mode asked for, from the whole argument list (the program's path first). The
    // switches are looked for in the order "--prueba", "--prueba-sync", "--prueba-loop",
    // "--prueba-tiempos", "--captura", each only at its first exact occurrence; a switch
    // followed by fewer arguments than it needs is passed over. None: the window.
    static std::optional<EleccionModo> elegir(const QStringList& argumentos);

    // Runs the mode that the arguments ask for, with FFmpeg's log quiet, and returns its
    // status; without one, answers the usage, the version or an unknown option (OpcionesLinea)
    // or else runs the window. A routine that is missing says so and gives 1.
    static int ejecutar(const QStringList& argumentos, const RutinasModo& rutinas);

    // Whether the mode is to draw on the offscreen platform: the modes show no window but the
    // capture's, so without a platform of the user's choice they draw (the video engine's
    // frames, text) off screen; the capture draws its window on the display there is, off
    // screen only without one (no DISPLAY nor WAYLAND_DISPLAY).
    static bool fueraDePantalla(ModoLinea modo);

    static constexpr const char* sinCaptura = "Este programa no tiene la captura de la interfaz.";
    static constexpr const char* sinVentana = "Tarvela DJ no puede abrir su ventana.";
    static constexpr const char* sinPantalla =
        "Tarvela DJ necesita una pantalla para abrir su ventana (no hay DISPLAY ni "
        "WAYLAND_DISPLAY); sin ella solo funcionan los modos de línea de órdenes: --prueba, "
        "--prueba-sync, --prueba-loop, --prueba-tiempos y --captura (véase tarvela-dj --ayuda).";
};

} // namespace tarvela
