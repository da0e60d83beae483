#pragma once

// Main thread only.

#include <QString>

#include <cstdio>

namespace tarvela {

// "--prueba-loop <pista> <salida> <registro>": records deck A while firing timed loops, a
// hot cue, bounces and pause/play, and writes an event log saying how many frames the
// recording had received at each event, so that each can be found in the recording and its
// timing measured. Prints nothing when it works. The recording is a WAV file that replaces
// the file at the output path; the WAV format stays in the preferences. Returns 1 after the
// deck's message when the track does not load, and 2 after the usage line, before any engine
// exists, when the output or the log is the track or an existing folder; else 0.
int pruebaLoop(const QString& pista, const QString& salida, const QString& registro,
               std::FILE* consola = stdout);

inline constexpr const char* usoPruebaLoop = "Uso: --prueba-loop <pista> <salida> <registro>";

} // namespace tarvela
