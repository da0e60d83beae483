#pragma once

// Main thread only.

#include <QString>

namespace tarvela {

// "--prueba-loop <pista> <salida> <registro>": records deck A while firing timed loops, a
// hot cue, bounces and pause/play, and writes an event log saying how many frames the
// recording had received at each event, so that each can be found in the recording and its
// timing measured. Prints nothing. The recording is a WAV file that replaces whatever is
// at the output path; the WAV format stays in the preferences. Returns 1 when the track
// does not load, else 0.
int pruebaLoop(const QString& pista, const QString& salida, const QString& registro);

} // namespace tarvela
