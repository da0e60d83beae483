#pragma once

// Offline rendering of an effect for the tests: the buffers are processed in place in
// calls of `bloque` frames, the beat advancing with the tempo as a deck would pass it.

#include "fx/EfectoAudio.h"

#include <algorithm>
#include <vector>

namespace tarvela::pruebas {

struct Estereo {
    std::vector<float> l, r;
    explicit Estereo(int n, float vl = 0, float vr = 0) : l(n, vl), r(n, vr) {}
    int frames() const { return static_cast<int>(l.size()); }
};

// Processes frames [desde, hasta) of `s`; returns the beat after the last frame.
inline double renderizar(EfectoAudio& e, Estereo& s, double bpm, double beat, int bloque = 512,
                         int desde = 0, int hasta = -1) {
    if (hasta < 0) hasta = s.frames();
    const double beatsPorMuestra = bpm / (60.0 * 44100.0);
    for (int i = desde; i < hasta; i += bloque) {
        const int k = std::min(bloque, hasta - i);
        e.procesar(s.l.data() + i, s.r.data() + i, k, ContextoFX{44100, bpm, beat, true});
        beat += k * beatsPorMuestra;
    }
    return beat;
}

// Index of the first frame at or after `desde` whose value is not zero, or -1.
inline int primeroNoCero(const std::vector<float>& v, int desde) {
    for (int i = desde; i < static_cast<int>(v.size()); ++i)
        if (v[i] != 0) return i;
    return -1;
}

// Lengths of the runs of equal values from frame `desde` on; the last, unfinished run is
// left out.
inline std::vector<int> tramosIguales(const std::vector<float>& v, int desde) {
    std::vector<int> largos;
    int largo = 1;
    for (int i = desde + 1; i < static_cast<int>(v.size()); ++i) {
        if (v[i] == v[i - 1]) {
            ++largo;
        } else {
            largos.push_back(largo);
            largo = 1;
        }
    }
    return largos;
}

} // namespace tarvela::pruebas
