#pragma once

// Any thread.

#include "library/ValorCrudo.h"

namespace tarvela {

// The main window's layout, kept in the settings store under "disposicion" by its raw
// value, which is also the label of the layout picker.
enum class Disposicion { unPlato, vinilo, ondas, vertical, cuatro, video, automix };

template <> struct ValoresCrudos<Disposicion> {
    static constexpr std::array casos{
        Disposicion::unPlato, Disposicion::vinilo, Disposicion::ondas,  Disposicion::vertical,
        Disposicion::cuatro,  Disposicion::video,  Disposicion::automix};
    static constexpr std::string_view texto(Disposicion d) {
        constexpr std::array<std::string_view, 7> t{
            "1 plato",          "2 platos · Vinilo",
            "2 platos · Ondas", "2 platos · Ondas verticales",
            "4 platos",         "Video",
            "Automix"};
        return t[static_cast<size_t>(d)];
    }
};

// The settings key of the layout.
inline constexpr const char* claveDisposicion = "disposicion";

// The number of decks the layout shows.
constexpr int platos(Disposicion d) {
    constexpr std::array<int, 7> n{1, 2, 2, 2, 4, 2, 1};
    return n[static_cast<size_t>(d)];
}

} // namespace tarvela
