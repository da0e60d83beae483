#pragma once

// Any thread: constant data.

#include "fx/EfectoBase.h"

#include <array>
#include <string_view>

namespace tarvela {

// How every effect type of the catalogue describes itself, in menu order: display name,
// package, tail (and its longest duration in seconds), and whether it records its input
// while asleep. Each effect class takes its own row; the catalogue lists them all.
inline constexpr std::array<DescripcionFX, 52> descripcionesFX = {{
    {"Echo", "Essentials", true, 5, false},
    {"Flanger", "Essentials", false, 5, false},
    {"Phaser", "Essentials", false, 5, false},
    {"Bit crusher", "Essentials", false, 5, false},
    {"Gate", "Essentials", false, 5, false},
    {"Reverb", "Resonate", true, 6, false},
    {"Beatverb", "Resonate", true, 3, false},
    {"Gate panner", "Resonate", false, 5, false},
    {"Gate masher", "Resonate", false, 5, true},
    {"Sweep delay", "Resonate", true, 5, false},
    {"Stutter delay", "Resonate", false, 5, true},
    {"Quack delay", "Resonate", true, 5, false},
    {"Space flanger", "Modulate", true, 4, false},
    {"Filter machine", "Modulate", false, 5, false},
    {"Zeitgeist", "Modulate", false, 5, false},
    {"Tonalizer", "Modulate", false, 5, false},
    {"Magnetizer", "Modulate", false, 5, false},
    {"Tremolizer", "Modulate", false, 5, false},
    {"Deep phaser", "Warp", false, 5, false},
    {"Vowel LFO", "Warp", false, 5, false},
    {"Wobble", "Warp", false, 5, false},
    {"Beatwobble", "Warp", false, 5, false},
    {"Scratcher", "Warp", false, 5, true},
    {"Reactor", "Warp", false, 5, false},
    {"Deformer", "Warp", false, 5, false},
    {"Time travel", "Slice", false, 5, true},
    {"Space hop", "Slice", true, 4, false},
    {"Trippple trap", "Slice", false, 5, true},
    {"Snare gun", "Slice", false, 5, true},
    {"Bumble bee", "Slice", false, 5, false},
    {"Looper", "Juggle", false, 5, true},
    {"Complexer", "Juggle", false, 5, true},
    {"Uhnk uhnk", "Juggle", false, 5, false},
    {"Bass gun", "Juggle", false, 5, true},
    {"Wake up", "Juggle", false, 5, false},
    {"Chromatic", "Juggle", false, 5, false},
    {"Freestyle", "Juggle", false, 5, true},
    {"Shuffle", "Juggle", false, 5, true},
    {"UFO", "Juggle", false, 5, false},
    {"Riser", "Extra", false, 5, false},
    {"Waves", "Extra", false, 5, false},
    {"Absorb", "Instant", true, 5, false},
    {"Drift", "Instant", true, 5, false},
    {"Sway", "Instant", false, 5, false},
    {"Crush", "Instant", false, 5, false},
    {"Punch", "Instant", true, 4, false},
    {"Twist", "Instant", true, 3, true},
    {"Echo AV", "AV", true, 5, false},
    {"Strobe AV", "AV", false, 5, false},
    {"Crush AV", "AV", false, 5, false},
    {"Magnet AV", "AV", false, 5, false},
    {"Reverb AV", "AV", true, 6, false},
}};

// The row of a display name; a name that is not in the table does not compile.
consteval const DescripcionFX& descripcionFX(std::string_view nombre) {
    for (const auto& d : descripcionesFX)
        if (d.nombre == nombre) return d;
    throw "efecto desconocido";
}

} // namespace tarvela
