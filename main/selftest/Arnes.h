#pragma once

// Main thread only: the command-line modes drive the engine as the user would, and let time
// pass only by running the main event loop.

#include "audio/Grabadora.h"
#include "library/Pista.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace tarvela {

class Deck;
class Motor;

// What every command-line mode shares: making its engine, letting time pass, loading a track
// from a path and waiting for it, reading heard positions and handing files over.

// Longest wait for a deck's load, in seconds.
inline constexpr double esperaMaximaCarga = 40;

// Runs the main event loop for that many seconds, so that the engine's tick, the video
// engine's timer and the finished loads proceed; 0 (or less) only handles what is pending.
void esperar(double segundos);

// A new engine, with the output volume the mode asks for.
std::unique_ptr<Motor> crearMotor(double maestro);

// Waits (running the event loop) until the deck has finished loading and holds an analysis,
// at most esperaMaximaCarga seconds; true when it did. A deck already loaded answers at once,
// and so does one whose load has failed: the deck says so in its message at once, and
// nothing more will come.
bool esperarCarga(Deck& deck);

// Why the deck holds no loaded track, for the console: its own message ("No se pudo abrir
// …"), else that the track at `ruta` did not finish loading in time.
QString motivoSinCarga(const Deck& deck, const QString& ruta);

// Prints the text and a line end, and flushes, so that each line is out at once, also into
// a pipe.
void imprimir(std::FILE* consola, const QString& texto);

// The outputs a mode writes are checked before anything runs: one that is one of the tracks
// would replace it with the recording, an existing folder would be removed, and two outputs
// in one file would write over each other. For the first such output, prints why and the
// mode's usage line on `consola` and returns true.
bool salidaRechazada(const QStringList& salidas, const QStringList& pistas, const char* uso,
                     std::FILE* consola);

// The outputs of a mode that records (the recording first, then the others), checked before
// anything runs: those of salidaRechazada; each output's folder must exist and take a new
// file, or the run would be lost at its end; and the recording's extension (".wav" or ".m4a",
// in any case) chooses its format, so that the file holds what its name says. The
// recording's format; none after printing why and the mode's usage line on `consola`.
std::optional<Grabadora::Formato> formatoDeSalidas(const QStringList& salidas,
                                                   const QStringList& pistas, const char* uso,
                                                   std::FILE* consola);

// Starts an audio recording of the mix in that format, whatever the preferences say (they
// stay as they are). False after printing the engine's reason on `consola`.
bool empezarGrabacion(Motor& motor, Grabadora::Formato formato, std::FILE* consola);

// Stops the recording and moves its file to `salida`, replacing what was there: nothing of
// the run stays in the recordings folder. False after printing why on `consola` when the
// recording failed or its file could not be moved; `salida` is then as it was.
bool entregarGrabacion(Motor& motor, const QString& salida, std::FILE* consola);

// A track record for the file, not added to the library: a new id, the path as given, the
// file name without extension as title, the artist "Prueba", the file's duration and whether
// it holds video. A file that cannot be read gets duration 0 and no video.
Pista pistaDe(const QString& ruta);

// Starts loading the file on the deck (sound and video), without waiting.
void cargarPista(Deck& deck, const QString& ruta);

// The file of the recording running now (audio or movie); none when none runs.
std::optional<std::filesystem::path> archivoGrabando(const Motor& motor);

// Replaces whatever is at `destino` with `origen`, moving it (across file systems, a copy
// beside `destino` renamed over it once whole). True when the file arrived; else `destino`
// is as it was, `origen` stays, and `motivo` (when given) receives the system's reason.
bool reemplazarCon(const std::filesystem::path& origen, const std::filesystem::path& destino,
                   std::error_code* motivo = nullptr);

// The deck's position heard at the output now, in seconds, read under its player's lock.
double posicionOida(const Deck& deck);

// A path given on the command line, for the file system.
std::filesystem::path rutaArchivo(const QString& ruta);

// Whether the environment variable is present, whatever its value (also empty).
bool variablePresente(const char* nombre);

} // namespace tarvela
