#pragma once

// One writing thread: escribir(). One reading thread: leer(), descartar(), vaciar().
// Any thread: disponibles(), totalEscrito(), capacidad(). The lock guards only the two
// counters; samples are copied outside it with relaxed atomic accesses per sample.

#include "audio/Candado.h"

#include <cstdint>
#include <memory>

namespace tarvela {

// Stereo ring of planar float frames. A full ring drops its oldest frames on write;
// a read of more frames than are waiting is completed with zeros.
class AnilloAudio {
public:
    explicit AnilloAudio(int64_t capacidad);
    AnilloAudio(const AnilloAudio&) = delete;
    AnilloAudio& operator=(const AnilloAudio&) = delete;

    void escribir(const float* l, const float* r, int64_t n);
    int64_t leer(float* l, float* r, int64_t n);
    void descartar(int64_t n);
    void vaciar();

    int64_t disponibles() const;
    int64_t totalEscrito() const;
    int64_t capacidad() const { return capacidad_; }

private:
    const int64_t capacidad_;
    std::unique_ptr<float[]> l_;
    std::unique_ptr<float[]> r_;
    int64_t escrito_ = 0;
    int64_t leido_ = 0;
    mutable Candado candado_;
};

} // namespace tarvela
