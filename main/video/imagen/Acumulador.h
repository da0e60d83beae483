#pragma once

// The thread that renders with the context (the video queue); not shared between threads.

#include "video/imagen/ContextoRender.h"
#include "video/imagen/Imagen.h"

#include <memory>

namespace tarvela {

// A picture kept from frame to frame as floats (four per pixel, unclamped): the feedback of
// the effects with memory. poner() computes a recipe over the extent into the accumulator's
// own memory, so the picture stays as it is while the recipe's sources change, and the
// recipe may read the accumulator's previous picture. Memory is reused from frame to frame:
// of two blocks, the one that no picture refers to any longer is written.
class Acumulador {
public:
    // An accumulator over the pixels of `extension` (finite, not empty), holding nothing
    // yet.
    explicit Acumulador(const Rectangulo& extension);

    const Rectangulo& extension() const { return extension_; }
    // The picture held: the last one put, transparent before the first.
    const Imagen& imagen() const { return imagen_; }
    // Computes `i` over the extent with `ctx` and keeps it. False, keeping the previous
    // picture, when the memory cannot be had.
    bool poner(const Imagen& i, ContextoRender& ctx);

private:
    Rectangulo extension_;
    std::shared_ptr<float[]> bloques_[2];
    Imagen imagen_;
};

} // namespace tarvela
