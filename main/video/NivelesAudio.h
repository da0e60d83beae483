#pragma once

// Any thread: a plain value, copied freely.

#include <cstddef>
#include <vector>

namespace tarvela {

// The summary of a deck's sound that drives the audio-reactive pictures: four levels and
// the spectrum bands, 0…1, and the beat trigger. The analyser fills the levels; the video
// engine's tick sets `golpe`.
struct NivelesAudio {
    static constexpr std::size_t bandas = 32;

    float graves = 0;                                               // mean of bands 0–7
    float medios = 0;                                               // mean of bands 8–19
    float agudos = 0;                                               // mean of bands 20–31
    float total = 0;                                                // mean of all bands
    std::vector<float> espectro = std::vector<float>(bandas, 0.0f); // band 0 the lowest
    bool golpe = false;

    // Band i, or 0 when the spectrum has no such band (readers never assume 32).
    float banda(std::size_t i) const { return i < espectro.size() ? espectro[i] : 0.0f; }
};

} // namespace tarvela
