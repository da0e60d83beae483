#pragma once

// Any thread: FFmpeg logs from whichever thread runs it.

namespace tarvela {

// FFmpeg's own log goes through ours: errors and worse only, each as one line on standard
// error after "Tarvela DJ: FFmpeg", naming the part of FFmpeg that spoke, and nothing while
// the log is quiet. A line said again at once is not repeated. Idempotent: every adapter
// calls it before it first uses FFmpeg.
void encauzarRegistroFFmpeg();

// Quiet or not (the command-line modes print only their own lines, on standard output).
void silenciarRegistroFFmpeg(bool silencio);

} // namespace tarvela
