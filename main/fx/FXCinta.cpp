/*
 * Sizes, allocates and clears the tape; clearing leaves the head and write position alone.
 */
#include "fx/FXCinta.h"

#include <bit>
#include <cstring>

namespace tarvela {

namespace {
int64_t tamPara(double sr, double segundos) {
    // A power of two lets a mask wrap positions: 5.9 s at 48 kHz asks for 283200 frames and gets
    // 524288.
    const double pedido = std::max(1024.0, std::ceil(segundos * sr));
    return static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(pedido)));
}
} // namespace

FXCinta::FXCinta(double sr, double segundos, double fundidoMs)
    : tam(tamPara(sr, segundos)), mask(tam - 1),
      pasoF(static_cast<float>(1.0 / (sr * fundidoMs * 0.001))),
      maxRetardo(static_cast<double>(tam - 2048)), L_(std::make_unique<float[]>(tam)),
      R_(std::make_unique<float[]>(tam)) {}

void FXCinta::limpiar() {
    fundido = 0;
    if (limpia_) return;
    std::memset(L_.get(), 0, sizeof(float) * tam);
    std::memset(R_.get(), 0, sizeof(float) * tam);
    limpia_ = true;
}

} // namespace tarvela
