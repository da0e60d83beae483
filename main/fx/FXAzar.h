#pragma once

// Not shared: a value inside the object that owns it; runs on the owner's thread.

#include <cstdint>

namespace tarvela {

// 32-bit xorshift noise (shifts 13, 17, 5). Each call advances the state once.
struct FXAzar {
    uint32_t s;

    explicit FXAzar(uint32_t semilla = 0x9E3779B9u) : s(semilla == 0 ? 1u : semilla) {}

    uint32_t sig() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // [0, 1) from the top 24 bits, exact in a Float.
    float uni() { return static_cast<float>(sig() >> 8) * 0x1p-24f; }
    float bip() { return 2 * uni() - 1; }
};

} // namespace tarvela
