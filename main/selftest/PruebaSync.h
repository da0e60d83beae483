#pragma once

// Main thread only.

#include <QString>

namespace tarvela {

// "--prueba-sync <pista A> <pista B> <salida>": records four seconds of deck B synced to deck
// A, both heard, for inspecting their beat alignment by ear or by another program. Prints
// nothing. The recording (in the format of the preferences) replaces whatever is at the
// output path. Returns 1 when a track does not load, else 0.
int pruebaSync(const QString& pistaA, const QString& pistaB, const QString& salida);

} // namespace tarvela
