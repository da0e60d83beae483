#pragma once

// Any thread: a plain value, and a plain function over an open file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

// What a change made in place to a file overwrote, kept so that the file can be put back
// exactly as it was: its length before the change and the few bytes the change wrote over
// (what it appended goes with the old length).
struct Respaldo {
    uint64_t longitud = 0;
    uint64_t posicion = 0;
    std::vector<uint8_t> bytes;

    // One line of text ("<longitud> <posicion> <bytes in hex>"), and back; none for a text
    // that is not one.
    std::string texto() const;
    static std::optional<Respaldo> deTexto(std::string_view t);

    bool operator==(const Respaldo&) const = default;
};

// Puts the file open at `fd` back as the respaldo says, on the disk before it returns:
// 0, or the error that stopped it.
int restaurar(int fd, const Respaldo& r);

} // namespace tarvela
