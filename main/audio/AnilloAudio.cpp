/*
 * Keeps stereo samples in two arrays addressed by a pair of frame counters that grow without
 * wrapping; a counter modulo the capacity gives the slot. A write first moves the read counter
 * past the frames it is about to overwrite, then copies, then publishes the new end, so a reader
 * does not count frames still being copied. A read copies from the read counter and advances it
 * afterwards.
 */
#include "audio/AnilloAudio.h"

#include <algorithm>
#include <atomic>

namespace tarvela {

namespace {

inline void guardar(float* buffer, int64_t i, float v) {
    std::atomic_ref<float>(buffer[i]).store(v, std::memory_order_relaxed);
}

inline float cargar(float* buffer, int64_t i) {
    return std::atomic_ref<float>(buffer[i]).load(std::memory_order_relaxed);
}

} // namespace

AnilloAudio::AnilloAudio(int64_t capacidad)
    : capacidad_(capacidad), l_(std::make_unique<float[]>(capacidad)), r_(std::make_unique<float[]>(capacidad)) {}

void AnilloAudio::escribir(const float* l, const float* r, int64_t n) {
    if (n <= 0) return;
    const int64_t e = candado_.con([&] {
        const int64_t e0 = escrito_;
        // With capacity 8, 6 written and 0 read, a write of 4 moves the read counter to 2, leaving
        // frames 2 to 9.
        if (e0 + n - leido_ > capacidad_) leido_ = e0 + n - capacidad_;
        return e0;
    });
    int64_t slot = e % capacidad_;
    for (int64_t i = 0; i < n; ++i) {
        guardar(l_.get(), slot, l[i]);
        guardar(r_.get(), slot, r[i]);
        if (++slot == capacidad_) slot = 0;
    }
    candado_.con([&] { escrito_ = e + n; });
}

int64_t AnilloAudio::leer(float* l, float* r, int64_t n) {
    if (n <= 0) return 0;
    int64_t e = 0, d = 0;
    candado_.con([&] {
        e = escrito_;
        d = leido_;
    });
    const int64_t k = std::min(e - d, n);
    int64_t slot = d % capacidad_;
    for (int64_t i = 0; i < k; ++i) {
        l[i] = cargar(l_.get(), slot);
        r[i] = cargar(r_.get(), slot);
        if (++slot == capacidad_) slot = 0;
    }
    std::fill(l + k, l + n, 0.0f);
    std::fill(r + k, r + n, 0.0f);
    candado_.con([&] { leido_ = d + k; });
    return k;
}

void AnilloAudio::descartar(int64_t n) {
    // Discarding more than is waiting empties the ring instead of passing the write counter.
    candado_.con([&] { leido_ = std::min(leido_ + n, escrito_); });
}

void AnilloAudio::vaciar() {
    candado_.con([&] { leido_ = escrito_; });
}

int64_t AnilloAudio::disponibles() const {
    return candado_.con([&] { return escrito_ - leido_; });
}

int64_t AnilloAudio::totalEscrito() const {
    return candado_.con([&] { return escrito_; });
}

} // namespace tarvela
