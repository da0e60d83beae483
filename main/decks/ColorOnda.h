#pragma once

// Any thread.

#include "library/ValorCrudo.h"

namespace tarvela {

// The colour scheme of the waveforms, kept in the preferences.
enum class ColorOnda { nivel, frecuencia };

template <> struct ValoresCrudos<ColorOnda> {
    static constexpr std::array casos{ColorOnda::nivel, ColorOnda::frecuencia};
    static constexpr std::string_view texto(ColorOnda c) {
        constexpr std::array<std::string_view, 2> t{"Nivel (verde · amarillo · rojo)",
                                                    "Frecuencia (graves rojos · agudos azules)"};
        return t[static_cast<size_t>(c)];
    }
};

} // namespace tarvela
