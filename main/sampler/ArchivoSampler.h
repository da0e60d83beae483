#pragma once

// Main thread. The user's sampler presets file "sampler.json" in the data folder.

#include "sampler/PresetSampler.h"

#include <QByteArray>

#include <vector>

namespace tarvela::archivoSampler {

inline constexpr const char* nombre = "sampler.json";

// A compact JSON array of the presets. Throws Fallo when a number is not finite.
QByteArray codificar(const std::vector<PresetSampler>& presets);
// All or nothing: throws Fallo when the text is not a JSON array of presets or any of them
// fails to read.
std::vector<PresetSampler> decodificar(const QByteArray& bytes);

} // namespace tarvela::archivoSampler
