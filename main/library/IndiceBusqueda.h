#pragma once

// Main thread (the texts of a large library are made on several threads).

#include "library/Pista.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

// A text as the search compares it: in one normalisation form (NFC), so that canonically
// equivalent texts match alike (a precomposed "ó" and an "o" followed by a combining
// accent, as some file systems hand names over), with letter case folded. Accents stay.
QString formaDeBusqueda(QStringView texto);

// The searched fields of every track (title, artist, album, genre) in the form the search
// compares, made once for as long as the tracks stay the same: a keystroke then only looks
// through them.
class IndiceBusqueda {
public:
    bool hecho() const { return hecho_; }
    void hacer(const std::vector<Pista>& pistas);
    void deshacer();
    // Track i changed in place: its fields are made again, alone.
    void cambiar(size_t i, const Pista& p);

    // Whether a field of track i (its position in the tracks it was made from) holds
    // buscado, which comes from formaDeBusqueda.
    bool contiene(size_t i, std::u16string_view buscado) const;

private:
    static constexpr size_t campos = 4;
    struct Entrada {
        const char16_t* texto; // the four fields one after another
        uint32_t largo[campos];
    };
    std::vector<Entrada> entradas_;
    // The texts the entries look into; a deque, so that adding one moves none.
    std::deque<std::u16string> bloques_;
    bool hecho_ = false;
};

} // namespace tarvela
