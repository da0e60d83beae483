#pragma once

// Any thread: a plain value.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvela {

// One audio device of the computer.
struct DispositivoAudio {
    // Valid while the program runs; 0 is never a device (it stands for the default).
    uint32_t id = 0;
    std::string nombre;
    // Stays the same across restarts: kept in the preferences.
    std::string uid;
    int salidas = 0;
    int entradas = 0;

    bool operator==(const DispositivoAudio&) const = default;
};

} // namespace tarvela

template <> struct std::hash<tarvela::DispositivoAudio> {
    size_t operator()(const tarvela::DispositivoAudio& d) const noexcept {
        size_t h = std::hash<uint32_t>{}(d.id);
        const auto mezclar = [&h](size_t v) {
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        };
        mezclar(std::hash<std::string>{}(d.nombre));
        mezclar(std::hash<std::string>{}(d.uid));
        mezclar(std::hash<int>{}(d.salidas));
        mezclar(std::hash<int>{}(d.entradas));
        return h;
    }
};
