#pragma once

// What the generated test tracks share: a deterministic noise source and a way to add a sound
// at a time into a mono 44.1 kHz buffer.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvela::pruebas {

struct SintesisPrueba {
    static constexpr double sr = 44100.0;
    std::vector<float>& mono;
    std::uint32_t estado;

    // Uniform in [−1, 1).
    double ruido() {
        estado = estado * 1664525u + 1013904223u;
        return static_cast<double>(estado >> 8) / 8388608.0 - 1.0;
    }
    // Adds `muestra(s)` for s seconds after t, from the sample nearest t.
    template <typename F> void sumar(double t, double dur, F&& muestra) {
        const auto i0 = static_cast<std::size_t>(std::lround(t * sr));
        const auto n = static_cast<std::size_t>(dur * sr);
        for (std::size_t j = 0; j < n && i0 + j < mono.size(); ++j)
            mono[i0 + j] += static_cast<float>(muestra(static_cast<double>(j) / sr));
    }
};

} // namespace tarvela::pruebas
