#pragma once

// Any thread.

namespace tarvela {

// The number of hot-cue colours: a cue's colour is an index 0 ... coloresCue - 1.
inline constexpr int coloresCue = 9;

} // namespace tarvela
