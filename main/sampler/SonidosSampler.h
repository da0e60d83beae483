#pragma once

// Any thread: pure functions with no state between calls. The sampler runs them once per
// launch on a background queue.

#include "sampler/SonidoSintetico.h"

#include <string>
#include <vector>

namespace tarvela {

// A built-in kit: its name and its twelve sounds in pad order.
struct KitSampler {
    std::string nombre;
    std::vector<SonidoSintetico> sonidos;

    bool operator==(const KitSampler&) const = default;
};

// The two built-in kits, synthesised from fixed recipes and fixed noise seeds, so every run
// gives the same samples.
class SonidosSampler {
public:
    SonidosSampler() = delete;

    static constexpr double sr = 44100.0;
    static constexpr int kitBateria = 1;

    // 1 gives "Batería"; every other index gives "Esenciales".
    static KitSampler preset(int indice);

    // Finishes a sound: cuts the pair to the shorter buffer, normalises the peak to 0.89125
    // (about -1 dBFS), fades the last 176 frames to exactly 0 and interleaves.
    static SonidoSintetico s(std::string nombre, const std::vector<float>& l,
                             const std::vector<float>& r);
    // The same finish in place on interleaved frames. For a mono sound only the left
    // samples are read, and the right ones are made equal to them.
    static void acabar(std::vector<float>& m, bool mono);

private:
    static KitSampler bateria();
    static KitSampler esenciales();
};

} // namespace tarvela
