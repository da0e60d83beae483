#pragma once

// Main thread only.

#include <QString>

#include <cstdio>

namespace tarvela {

// "--prueba-sync <pista A> <pista B> <salida>": records four seconds of deck B synced to deck
// A, both heard, for inspecting their beat alignment by ear or by another program. Prints
// nothing when it works. The recording, in the format its extension names (".wav" or
// ".m4a"), replaces the file at the output path; the preferences stay as they were. Every
// failure is said on `consola`: returns 2 after the usage line, before any engine exists,
// when the output is one of the tracks or an existing folder, its folder is missing or
// cannot be written, or its extension names no format; 1 when a track does not load (with
// the deck's message) or the recording could not be made or moved (the output then as it
// was); else 0.
int pruebaSync(const QString& pistaA, const QString& pistaB, const QString& salida,
               std::FILE* consola = stderr);

inline constexpr const char* usoPruebaSync = "Uso: --prueba-sync <pista A> <pista B> <salida>";

} // namespace tarvela
