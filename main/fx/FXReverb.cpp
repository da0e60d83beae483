/*
 * Lays the 24 delay lines of the reverberator end to end in one buffer, and clears them.
 */
#include "fx/FXReverb.h"

#include <algorithm>
#include <cstring>

namespace tarvela {

namespace {
// Left combs, right combs (left + 23), left all-passes, right all-passes, at 44.1 kHz.
constexpr std::array<int, FXReverb::lineas> longitudesBase = {
    1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617, //
    1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640, //
    556,  441,  341,  225,                          //
    579,  464,  364,  248};
} // namespace

FXReverb::FXReverb(double sr) {
    const double escala = sr / 44100.0;
    for (int i = 0; i < lineas; ++i) {
        // At 48 kHz the first comb gets 1214 frames; the minimum of 1 leaves no line empty.
        len_[i] = std::max(1, static_cast<int>(longitudesBase[i] * escala));
        off_[i] = total_;
        total_ += len_[i];
    }
    buf_ = std::make_unique<float[]>(total_);
}

// idx_ keeps its positions, since in zeroed lines the starting point makes no difference.
void FXReverb::limpiar() {
    std::memset(buf_.get(), 0, sizeof(float) * total_);
    st_.fill(0);
}

} // namespace tarvela
