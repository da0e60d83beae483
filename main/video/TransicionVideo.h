#pragma once

// Any thread.

#include "library/ValorCrudo.h"

namespace tarvela {

// The A/B transitions between the two video channels, in the order of the pickers.
enum class TransicionVideo { blend, luma, cube, swap, grid, mosaic, push };

template <> struct ValoresCrudos<TransicionVideo> {
    static constexpr std::array casos{TransicionVideo::blend, TransicionVideo::luma,
                                      TransicionVideo::cube,  TransicionVideo::swap,
                                      TransicionVideo::grid,  TransicionVideo::mosaic,
                                      TransicionVideo::push};
    static constexpr std::string_view texto(TransicionVideo t) {
        constexpr std::array<std::string_view, 7> v{"Blend", "Luma",   "Cube", "Swap",
                                                    "Grid",  "Mosaic", "Push"};
        return v[static_cast<size_t>(t)];
    }
};

} // namespace tarvela
