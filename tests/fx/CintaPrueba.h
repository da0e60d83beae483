#pragma once

// A signal that tells where a tape effect read from: the left channel holds each frame's
// own index and the right channel 1. An effect whose output is a tape read times a gain
// then outputs the gain on the right, and left / right is the frame the head read.

#include "RenderFX.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace tarvela::pruebas {

constexpr double bps = 120 / (60.0 * 44100); // beats per frame at 120 bpm
// Frames until a jump of the head has crossfaded, with a frame to spare.
constexpr int fundido = 223;
// The grid starts 0.3 frame before frame 0, so that no slice boundary falls on a whole
// frame and rounding cannot move it.
constexpr double beat0 = -0.3 * bps;

// First frame of slice k of `largo` frames on that grid, or the frame the effect was
// switched on if that came later.
inline int inicioTrozo(int64_t k, double largo, int encendido = 0) {
    return std::max(encendido, static_cast<int>(std::ceil(k * largo + 0.3)));
}

// A new effect at 44.1 kHz with its control set, still off.
template <class E> std::unique_ptr<E> con(float parametro) {
    auto e = std::make_unique<E>(44100);
    e->ponerParametro(parametro);
    return e;
}

inline Estereo rampaConUno(int n) {
    Estereo s(n, 0, 1);
    for (int i = 0; i < n; ++i)
        s.l[i] = static_cast<float>(i);
    return s;
}

inline double fuente(const Estereo& s, int i) {
    return static_cast<double>(s.l[i]) / s.r[i];
}

// Renders frames [0, encenderEn) with the effect off (a slice effect records them), then
// switches it on and renders the rest; the beat at frame 0 is beat0.
inline void encenderYRenderizar(EfectoAudio& e, Estereo& s, double bpm, double beat0,
                                int encenderEn, int bloque = 512) {
    const double bps = bpm / (60.0 * 44100.0);
    renderizar(e, s, bpm, beat0, bloque, 0, encenderEn);
    e.ponerActivo(true);
    renderizar(e, s, bpm, beat0 + encenderEn * bps, bloque, encenderEn);
}

} // namespace tarvela::pruebas
