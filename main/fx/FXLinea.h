#pragma once

// Not shared: each line belongs to one effect. Created on the thread that creates the
// effect; escribir/leer/leerH/limpiar run on the render thread and never allocate.

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tarvela {

// Mono delay line of a power-of-two length, read at fractional delays. Delay 1 is the
// sample written last.
class FXLinea {
public:
    explicit FXLinea(int muestras);
    FXLinea(const FXLinea&) = delete;
    FXLinea& operator=(const FXLinea&) = delete;

    void escribir(float x) {
        buf_[w_] = x;
        limpia_ = false;
        w_ = (w_ + 1) & mask_;
    }

    // Linear interpolation; the delay is held in [1, maximo].
    float leer(float d) const {
        const float dd = d >= 1 ? std::min(d, maximo_) : 1.0f;
        const int i = static_cast<int>(dd);
        const float f = dd - static_cast<float>(i);
        const float a = atras(i), b = atras(i + 1);
        return a + (b - a) * f;
    }

    // 4-point Hermite interpolation; the delay is held in [2, maximo].
    float leerH(float d) const {
        const float dd = d >= 2 ? std::min(d, maximo_) : 2.0f;
        const int i = static_cast<int>(dd);
        const float t = dd - static_cast<float>(i);
        const float ym1 = atras(i - 1), y0 = atras(i), y1 = atras(i + 1), y2 = atras(i + 2);
        const float c1 = 0.5f * (y1 - ym1);
        const float c2 = ym1 - 2.5f * y0 + 2 * y1 - 0.5f * y2;
        const float c3 = 1.5f * (y0 - y1) + 0.5f * (y2 - ym1);
        return ((c3 * t + c2) * t + c1) * t + y0;
    }

    // Zeroes the line unless nothing was written since it was last zeroed: a deck's load
    // clears every effect under the lock the render thread takes, and a line never used
    // would otherwise have all its pages written (and, fresh, faulted in) there.
    void limpiar();

    int longitud() const { return mask_ + 1; }
    // The longest delay that can be read.
    float maximo() const { return maximo_; }

private:
    float atras(int d) const { return buf_[(w_ - d) & mask_]; }

    std::unique_ptr<float[]> buf_;
    int mask_;
    int w_ = 0;
    float maximo_;
    bool limpia_ = true;
};

} // namespace tarvela
