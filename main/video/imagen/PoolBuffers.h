#pragma once

// Any thread: tomar() and the getters, under the pool's own mutex; a buffer may be dropped
// on any thread, also after the pool itself is gone.

#include "video/imagen/BufferBGRA.h"

#include <memory>

namespace tarvela {

// Frame buffers of one size, reference-counted and reused. A buffer taken with tomar() is
// the taker's to render into; once handed on as std::shared_ptr<const BufferBGRA> it is
// published and never written again: the pool gets it back only when its last holder drops
// it, so a frame shown by a preview or queued for the movie writer stays valid. A new size
// takes a new pool; buffers of the old one are then freed as their holders drop them.
class PoolBuffers {
public:
    // Free buffers kept for reuse at most; more returning buffers are freed.
    static constexpr int maxLibres = 8;

    PoolBuffers(int ancho, int alto);
    ~PoolBuffers();
    PoolBuffers(const PoolBuffers&) = delete;
    PoolBuffers& operator=(const PoolBuffers&) = delete;

    // A free buffer, or a new one when none is free; none when the size is unusable.
    std::shared_ptr<BufferBGRA> tomar();

    int ancho() const { return ancho_; }
    int alto() const { return alto_; }
    // Buffers made by this pool so far, and those waiting free.
    int creados() const;
    int libres() const;

private:
    struct Estado;
    const int ancho_, alto_;
    std::shared_ptr<Estado> estado_;
};

} // namespace tarvela
