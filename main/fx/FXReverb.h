#pragma once

// Not shared: each reverberator belongs to one effect. Created on the thread that creates
// the effect; procesar/limpiar run on the render thread and never allocate.

#include "fx/MarcoFX.h"
#include "fx/utilidadesFX.h"

#include <array>
#include <memory>

namespace tarvela {

// Stereo reverberator: per channel eight parallel damped combs followed by four all-passes
// in series, fed by one mono input. Returns the reverberation only (no dry signal).
class FXReverb {
public:
    static constexpr int lineas = 24;

    explicit FXReverb(double sr);
    FXReverb(const FXReverb&) = delete;
    FXReverb& operator=(const FXReverb&) = delete;

    MarcoFX procesar(float l, float r) {
        const float x = (l + r) * 0.015f;
        float sL = 0, sR = 0;
        for (int c = 0; c < 8; ++c) {
            sL += peine(c, x);
            sR += peine(c + 8, x);
        }
        for (int c = 16; c < 20; ++c)
            sL = pasatodo(c, sL);
        for (int c = 20; c < 24; ++c)
            sR = pasatodo(c, sR);
        const float w1 = 0.5f + 0.5f * anchura, w2 = 0.5f * (1 - anchura);
        return {sL * w1 + sR * w2, sR * w1 + sL * w2};
    }

    void limpiar();

    int longitud(int linea) const { return len_[linea]; }

    float realim = 0.84f; // comb feedback
    float amort = 0.2f;   // damping of the comb feedback
    float anchura = 1.0f; // stereo width

private:
    float peine(int c, float x) {
        float* p = buf_.get() + off_[c] + idx_[c];
        const float y = *p;
        st_[c] = fxSinDen(st_[c] * amort + y * (1 - amort));
        *p = st_[c] * realim + x;
        avanzar(c);
        return y;
    }
    float pasatodo(int c, float u) {
        float* p = buf_.get() + off_[c] + idx_[c];
        const float b = *p;
        *p = fxSinDen(0.5f * b + u);
        avanzar(c);
        return b - u;
    }
    void avanzar(int c) {
        if (++idx_[c] >= len_[c]) idx_[c] = 0;
    }

    std::unique_ptr<float[]> buf_;
    std::array<int, lineas> off_{}, len_{}, idx_{};
    std::array<float, lineas> st_{};
    int total_ = 0;
};

} // namespace tarvela
