#pragma once

// Any thread.

#include <cmath>

namespace tarvela {

// The sample rate of the whole engine: mixer, decks, effects, recorder, analysis.
inline constexpr double frecuenciaMotor = 44100.0;

inline float dbALineal(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

} // namespace tarvela
