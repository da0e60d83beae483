/*
 * Plays one track on deck A, records the mix and fires loops, a hot cue, bounces and pauses at set
 * moments. Before each logged action it reads how many frames the recording has received, and the
 * log line pairs that count with the deck's loop or cue positions where they matter. Time passes
 * only inside esperar, so the waits set the spacing of the events. The recording is handed over
 * first, then the log.
 */
#include "selftest/PruebaLoop.h"

#include "audio/AnilloAudio.h"
#include "audio/Fallo.h"
#include "audio/MezcladorRT.h"
#include "audio/SalidaAudio.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"
#include "selftest/RegistroEventos.h"

#include <array>

namespace tarvela {

namespace {

constexpr double maestroLoop = 0.3;

struct PausaPlay {
    const char* nombre;
    double pitch;
};
// Key lock is on for both rows, and only the pitch differs. The names end the log labels, as in
// pausa_directo and play_keylock.
constexpr std::array<PausaPlay, 2> pausas{{{"directo", 0}, {"keylock", 0.05}}};

} // namespace

int pruebaLoop(const QString& pista, const QString& salida, const QString& registro,
               std::FILE* consola) {
    const auto formato = formatoDeSalidas({salida, registro}, {pista}, usoPruebaLoop, consola);
    if (!formato) return 2;
    auto motor = crearMotor(maestroLoop);
    Motor& m = *motor;
    Deck& a = m.deck(0);
    cargarPista(a, pista);
    if (!esperarCarga(a)) {
        imprimir(consola, motivoSinCarga(a, pista));
        return 1;
    }

    m.ponerCrossfader(-1);
    a.buscar(5);
    a.reproducir();
    esperar(1.0);

    if (!empezarGrabacion(m, *formato, consola)) return 1;
    AnilloAudio& anillo = m.mezclador().anilloGrabacion;
    const int64_t t0 = anillo.totalEscrito();
    // Frames the recording has received since it started.
    const auto cuadros = [&] { return anillo.totalEscrito() - t0; };
    RegistroEventos log;
    log.anotar(QStringLiteral("latencia_salida ") +
               RegistroEventos::segundos(m.salida().latencia()));

    esperar(1.37);
    // Counted before the loop is asked for, so its effect cannot lie earlier in the recording than
    // the logged frame; the loop's ends are read after the call that sets them.
    int64_t f = cuadros();
    a.autoLoop(1);
    log.anotar(RegistroEventos::linea(QStringLiteral("loop"), f, {a.loopIni(), a.loopFin()}));

    esperar(1.6);
    a.loopOff();
    esperar(0.73);
    f = cuadros();
    a.autoLoop(0.125);
    log.anotar(RegistroEventos::linea(QStringLiteral("loopcorto"), f, {a.loopIni(), a.loopFin()}));

    esperar(0.9);
    a.loopOff();
    esperar(0.61);
    a.buscar(30);
    a.fijarHotCue(0);
    // Moves away from the cue near 30 s: after 0.83 s of play from 15 s, firing it is a forward
    // jump of some 14 s.
    a.buscar(15);
    esperar(0.83);
    f = cuadros();
    a.hotCue(0);
    // Where the cue is: asked for at 30 s, it sits on the grid's nearest beat when loops are
    // quantised, and the log gives where the recording jumps to.
    const auto& cue = a.cues()[0];
    log.anotar(RegistroEventos::linea(QStringLiteral("hotcue"), f, {cue ? cue->tiempo : 30.0}));

    esperar(1.2);
    f = cuadros();
    // Read before the bounce can move the deck, so the log shows where playback stood beside the
    // loop's start.
    const double antes = a.posicionAhora();
    a.bounce(0.25, true);
    log.anotar(RegistroEventos::linea(QStringLiteral("bounce"), f, {a.loopIni(), antes}));

    esperar(1.0);
    f = cuadros();
    a.bounce(0.25, false);
    log.anotar(RegistroEventos::linea(QStringLiteral("bouncefin"), f, {a.posicionAhora()}));

    esperar(0.05);
    {
        const double ahora = a.posicionAhora();
        DeckRT& rt = a.rt();
        // The render thread moves rt.pos, so it is read under the lock; track frames divided by
        // the track's rate give seconds.
        const double real = rt.candado.con([&] { return rt.pos / rt.sr; });
        log.anotar(QStringLiteral("bouncefin2 ") + RegistroEventos::segundos(ahora) + u' ' +
                   RegistroEventos::segundos(real) + QStringLiteral(" loop ") +
                   (a.loopActivo() ? QStringLiteral("true") : QStringLiteral("false")));
    }

    for (int vez = 0; vez < 2; ++vez) {
        esperar(vez == 0 ? 1.0 : 0.6);
        f = cuadros();
        a.bounce(0.0625, true);
        log.anotar(RegistroEventos::linea(QStringLiteral("bounce2"), f));
        esperar(0.8);
        f = cuadros();
        a.bounce(0.0625, false);
        log.anotar(RegistroEventos::linea(QStringLiteral("bounce2fin"), f));
    }

    esperar(0.6);
    for (const PausaPlay& fila : pausas) {
        a.ponerKeyLock(true);
        a.ponerPitch(fila.pitch);
        esperar(0.3);
        f = cuadros();
        a.pausar(false);
        log.anotar(RegistroEventos::linea(QStringLiteral("pausa_") + fila.nombre, f));
        esperar(0.5);
        f = cuadros();
        a.reproducir();
        log.anotar(RegistroEventos::linea(QStringLiteral("play_") + fila.nombre, f));
        esperar(0.6);
    }

    a.ponerPitch(0);
    bool entregado = entregarGrabacion(m, salida, consola);
    // The log is saved even when the recording could not be delivered; either failure makes the
    // result 1.
    try {
        log.guardar(rutaArchivo(registro));
    } catch (const Fallo& e) {
        imprimir(consola, QStringLiteral("No se pudo guardar el registro ") + registro +
                              QStringLiteral(": ") + QString::fromStdString(e.mensaje()));
        entregado = false;
    }

    m.detenerTodo();
    return entregado ? 0 : 1;
}

} // namespace tarvela
