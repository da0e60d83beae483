#pragma once

// Any thread: a plain value, built once by the synthesis and then only read.

#include <string>
#include <vector>

namespace tarvela {

// One built-in sampler sound.
struct SonidoSintetico {
    std::string nombre;          // the pad label
    std::vector<float> muestras; // interleaved stereo frames at 44,100 Hz

    bool operator==(const SonidoSintetico&) const = default;
};

} // namespace tarvela
