#pragma once

// Any thread.

namespace tarvela {

// One stereo frame, as the building blocks return it.
struct MarcoFX {
    float l, r;
};

} // namespace tarvela
