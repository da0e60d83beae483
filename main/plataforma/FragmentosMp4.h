#pragma once

// Any thread; one call at a time for a given file.

#include <cstdint>
#include <vector>

namespace tarvela {

// The samples a recording in fragments holds (see Mp4Fragmentado.h), as its fragments' own
// indexes place them in the file.

struct MuestraMp4 {
    uint64_t pos;
    uint32_t tamano;
    uint32_t duracion;
    int32_t desfase; // composition minus decoding time
    bool sincronia;
    uint32_t corrida; // samples of one run lie one after another
};

// A track as its movie header gives it, with the defaults (trex) its fragments refer to; the
// reading adds its samples, in decoding order.
struct PistaMp4 {
    uint32_t id = 0;
    uint32_t escala = 0;
    uint32_t duracionDef = 0, tamanoDef = 0, banderasDef = 0;
    std::vector<MuestraMp4> muestras;
    uint64_t siguienteDts = 0;
};

// Adds to their tracks the whole samples of the fragments that follow the movie header, from
// `desde` to the file's end at `fin`. A damaged size in a fragment's boxes (a flipped byte)
// does not end them: that fragment is read by the lengths its boxes' contents give, where its
// samples then fill just the media data after it, and is left out whole where they do not;
// the fragments after it are found by the type and the number of their index. Memory and
// time grow with the file's size, whatever its fragments claim. True when the file also holds
// the index of fragments (mfra) that a normal end writes.
bool leerFragmentos(int fd, uint64_t desde, uint64_t fin, std::vector<PistaMp4>& pistas);

} // namespace tarvela
