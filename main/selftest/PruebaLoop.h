#pragma once

// Main thread only.

#include <QString>

#include <cstdio>

namespace tarvela {

// "--prueba-loop <pista> <salida> <registro>": records deck A while firing timed loops, a
// hot cue, bounces and pause/play, and writes an event log saying how many frames the
// recording had received at each event, so that each can be found in the recording and its
// timing measured; the hot cue's line gives the cue's own time (asked for at 30 s, on the
// grid's nearest beat when loops are quantised). Prints nothing when it works. The recording, in
// the format its extension names (".wav" or ".m4a"), replaces the file at the output path; the
// preferences stay as they were. Every failure is said on `consola`: returns 2 after the usage
// line, before any engine exists, when the output or the log is the track or an existing folder,
// both are one file, a folder of theirs is missing or cannot be written, or the output's extension
// names no format; 1 when the track does not load (with the deck's message) or the recording or the
// log could not be written; else 0.
int pruebaLoop(const QString& pista, const QString& salida, const QString& registro,
               std::FILE* consola = stderr);

inline constexpr const char* usoPruebaLoop = "Uso: --prueba-loop <pista> <salida> <registro>";

} // namespace tarvela
