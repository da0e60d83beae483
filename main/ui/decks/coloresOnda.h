#pragma once

// Any thread: constants built once on first use, and pure functions.

#include <QColor>

#include <array>
#include <cstdint>
#include <span>

namespace tarvela {

// The colours the waveforms are painted with.
namespace coloresOnda {

constexpr int pasosNivel = 24;

// The level ramp: colour i has hue (1 − i/23) × 0.33, saturation 0.95, brightness
// 0.75 + 0.25 × i/23. 0 is a dim green, 11 about a yellow, 23 a full red.
const std::array<QColor, pasosNivel>& paletaNivel();
// The ramp as pixel words R + G·2⁸ + B·2¹⁶ + 255·2²⁴ (bytes R, G, B, A in memory).
const std::array<uint32_t, pasosNivel>& rgbaNivel();

// The step of the ramp for an amplitude 0 … 1: trunc(a^0.85 × 23.99) within 0 … 23, in
// single precision (1 → 23, 0.5 → 13, 0 → 0).
int indiceNivel(float amplitud);

struct RGB {
    double r, g, b;
};
// The colour of band entry i (four bytes from the lowest band up): the bands mixed into
// red, green and blue, then scaled so that the strongest channel is 1. Silence is black; an
// entry past the end of `bandas` is the fixed (0.5, 0.6, 0.8).
RGB colorBandas(std::span<const uint8_t> bandas, std::size_t i);

// Components 0 … 1 as a pixel word R + G·2⁸ + B·2¹⁶ + 255·2²⁴, each ×255 rounded half away
// from zero within 0 … 255.
uint32_t rgba(double r, double g, double b);
// The same opaque colour as QImage::Format_ARGB32_Premultiplied holds it (what the screen
// blends fastest), and back.
constexpr uint32_t nativa(uint32_t rgba) {
    return (rgba & 0xff00ff00u) | ((rgba & 0xffu) << 16) | ((rgba >> 16) & 0xffu);
}
constexpr uint32_t deNativa(uint32_t argb) {
    return nativa(argb); // the same swap of red and blue
}

} // namespace coloresOnda

} // namespace tarvela
