#pragma once

// The picture the image benchmarks render from.

#include "video/imagen/BufferBGRA.h"
#include "video/imagen/Imagen.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace tarvela::bench {

// An opaque picture of ancho × alto with detail everywhere; semilla shifts the pattern.
// `comoClip`: known to be opaque, as a clip player's decoded frame is.
inline Imagen foto(int ancho, int alto, int semilla, bool comoClip = false) {
    auto b = std::shared_ptr<BufferBGRA>(BufferBGRA::crear(ancho, alto));
    for (int r = 0; r < alto; ++r)
        for (int x = 0; x < ancho; ++x) {
            uint8_t* p = b->fila(r) + 4 * x;
            p[0] = uint8_t((x * 7 + r * 3 + semilla) & 255);
            p[1] = uint8_t((x ^ r) + semilla);
            p[2] = uint8_t(128 + 127 * std::sin((x + semilla) * 0.05) * std::cos(r * 0.03));
            p[3] = 255;
        }
    if (comoClip) {
        const uint8_t* datos = b->datos();
        const std::ptrdiff_t paso = b->paso();
        return Imagen::desdeMemoria(std::move(b), datos, ancho, alto, paso, Imagen::Formato::bgra8,
                                    0, 0, true);
    }
    return Imagen::desdeBuffer(b);
}

} // namespace tarvela::bench
