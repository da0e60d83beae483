#pragma once

// Main thread only.

#include <QString>

#include <cstdio>

namespace tarvela {

// "--prueba-sync <pista A> <pista B> <salida>": records four seconds of deck B synced to deck
// A, both heard, for inspecting their beat alignment by ear or by another program. Prints
// nothing when it works. The recording (in the format of the preferences) replaces the file
// at the output path. Returns 1 after the deck's message when a track does not load, and 2
// after the usage line, before any engine exists, when the output is one of the tracks or
// an existing folder; else 0.
int pruebaSync(const QString& pistaA, const QString& pistaB, const QString& salida,
               std::FILE* consola = stdout);

inline constexpr const char* usoPruebaSync = "Uso: --prueba-sync <pista A> <pista B> <salida>";

} // namespace tarvela
