#pragma once

// The video queue: agregarVideo().

#include "video/imagen/BufferBGRA.h"

#include <memory>

namespace tarvela {

// What receives every program frame while a video recording runs (the movie recorder).
class ReceptorCuadros {
public:
    virtual ~ReceptorCuadros() = default;
    // The video queue: a published program frame and the host time (seconds) it was
    // composed for. Returns at once; the receiver may keep the frame as long as it needs.
    virtual void agregarVideo(std::shared_ptr<const BufferBGRA> cuadro, double tiempo) = 0;
};

} // namespace tarvela
