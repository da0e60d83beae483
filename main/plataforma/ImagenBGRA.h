#pragma once

// Any thread: an ImagenBGRA is a value; its pixels are shared read-only once handed out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tarvela {

// A picture in premultiplied 8-bit BGRA (B, G, R, A bytes in memory), top row first.
// `dueno` keeps the memory alive: a pooled buffer goes back to its pool when its last
// holder drops it. The other fields only describe where the pixels are.
struct ImagenBGRA {
    std::shared_ptr<void> dueno;
    uint8_t* datos = nullptr;
    int ancho = 0;
    int alto = 0;
    ptrdiff_t paso = 0; // bytes from one row to the next

    explicit operator bool() const { return datos != nullptr; }
    uint8_t* fila(int y) const { return datos + y * paso; }
};

// Hands out a destination picture of the given size that nobody else is using, or an empty
// one when none is free. Called on the producer's thread.
using FabricaImagenes = std::function<ImagenBGRA(int ancho, int alto)>;

} // namespace tarvela
