#pragma once

// Any thread.

#include "library/ValorCrudo.h"

namespace tarvela {

// The video effects. The raw value is the name in the effect menus, and the name by which
// a deck's audio effect ending in " AV" asks for the picture effect of the same name.
enum class EfectoVisual {
    gridEQ,
    kaleidoscope,
    circleSplash,
    mosaic,
    edges,
    invert,
    tiles,
    splash,
    rgbOffset,
    ripples,
    radialBlur,
    echoAV,
    strobeAV,
    crushAV,
    magnetAV,
    reverbAV
};

template <> struct ValoresCrudos<EfectoVisual> {
    static constexpr std::array casos{
        EfectoVisual::gridEQ,   EfectoVisual::kaleidoscope, EfectoVisual::circleSplash,
        EfectoVisual::mosaic,   EfectoVisual::edges,        EfectoVisual::invert,
        EfectoVisual::tiles,    EfectoVisual::splash,       EfectoVisual::rgbOffset,
        EfectoVisual::ripples,  EfectoVisual::radialBlur,   EfectoVisual::echoAV,
        EfectoVisual::strobeAV, EfectoVisual::crushAV,      EfectoVisual::magnetAV,
        EfectoVisual::reverbAV};
    static constexpr std::string_view texto(EfectoVisual e) {
        constexpr std::array<std::string_view, 16> t{
            "Grid EQ",   "Kaleidoscope", "Circle Splash", "Mosaic",   "Edges",       "Invert",
            "Tiles",     "Splash",       "RGB offset",    "Ripples",  "Radial blur", "Echo AV",
            "Strobe AV", "Crush AV",     "Magnet AV",     "Reverb AV"};
        return t[static_cast<size_t>(e)];
    }
};

} // namespace tarvela
