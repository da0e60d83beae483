#pragma once

// Any thread.

#include "library/ValorCrudo.h"

namespace tarvela {

// What a video channel shows while its deck holds a track but no clip. The raw value is the
// stored text and the label of the picker.
enum class FuenteSinVideo {
    visualizador, // the channel's generated visual
    fotos,        // the photo slideshow
    logo,         // the logo picture
    negro,        // black
};

template <> struct ValoresCrudos<FuenteSinVideo> {
    static constexpr std::array casos{FuenteSinVideo::visualizador, FuenteSinVideo::fotos,
                                      FuenteSinVideo::logo, FuenteSinVideo::negro};
    static constexpr std::string_view texto(FuenteSinVideo f) {
        constexpr std::array<std::string_view, 4> t{"Visualizador", "Fotos", "Logo", "Negro"};
        return t[static_cast<size_t>(f)];
    }
};

} // namespace tarvela
