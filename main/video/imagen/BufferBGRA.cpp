/*
 * Allocates pixel memory with each row padded to a multiple of 64 bytes, and gives null for a bad
 * size or a failed allocation.
 */
#include "video/imagen/BufferBGRA.h"

#include <cstdlib>

namespace tarvela {

void BufferBGRA::Libera::operator()(uint8_t* p) const {
    // Memory from aligned_alloc must go back through free, not delete.
    std::free(p);
}

std::unique_ptr<BufferBGRA> BufferBGRA::crear(int ancho, int alto) {
    constexpr int maximo = 1 << 15;
    if (ancho <= 0 || alto <= 0 || ancho > maximo || alto > maximo) return nullptr;
    auto b = std::make_unique<BufferBGRA>(Clave{}, ancho, alto);
    if (!b->datos_) return nullptr;
    return b;
}

BufferBGRA::BufferBGRA(Clave, int ancho, int alto)
    : ancho_(ancho), alto_(alto), paso_((std::ptrdiff_t(ancho) * 4 + 63) / 64 * 64),
      datos_(static_cast<uint8_t*>(std::aligned_alloc(64, std::size_t(paso_) * alto))) {}

} // namespace tarvela
