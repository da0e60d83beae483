#pragma once

// One thread at a time (the recorder's queue).

namespace tarvela {

// The shape every media writer shares: created on a new file (never over an existing one),
// fed planar stereo 44100 Hz frames in order, closed once. Every failure throws Fallo.
class EscritorAudio {
public:
    virtual ~EscritorAudio() = default;
    virtual void escribir(const float* l, const float* r, int n) = 0;
    // Writes what is pending and finishes the file: whole and playable once it returns.
    // Called at most once.
    virtual void cerrar() = 0;
    // After cerrar(), for a file written in fragments: makes it an ordinary one
    // (Mp4Fragmentado.h). It may take a while on a long recording; a failure leaves the file
    // whole in fragments (ContenedorFFmpeg::terminarIndice).
    virtual void terminarIndice() {}
    // After a failure (a full disk), once closed: the file still plays up to that failure.
    virtual bool conservaLoEscrito() const { return false; }
};

} // namespace tarvela
