/*
 * Sizes, allocates and clears the ring buffer of the delay line.
 */
#include "fx/FXLinea.h"

#include <bit>
#include <cstring>

namespace tarvela {

namespace {
int longitudPara(int muestras) {
    // A request for 2646 frames gives 4096, with maximo_ 4088; the 8 spare frames leave room for
    // the interpolation neighbours.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(16, muestras + 8))));
}
} // namespace

FXLinea::FXLinea(int muestras)
    : buf_(std::make_unique<float[]>(longitudPara(muestras))), mask_(longitudPara(muestras) - 1),
      maximo_(static_cast<float>(mask_ + 1 - 8)) {}

void FXLinea::limpiar() {
    if (limpia_) return;
    std::memset(buf_.get(), 0, sizeof(float) * (mask_ + 1));
    limpia_ = true;
}

} // namespace tarvela
