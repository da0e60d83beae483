#pragma once

// Any thread: plain values.

namespace tarvela {

// A colour as the filters take it: unpremultiplied red, green, blue and alpha, 0…1 in
// gamma-encoded sRGB. The pipeline premultiplies it where it is used.
struct ColorRGBA {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const ColorRGBA&) const = default;
};

} // namespace tarvela
