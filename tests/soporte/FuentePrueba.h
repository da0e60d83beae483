#pragma once

#include "audio/FuentePCM.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tarvela::pruebas {

// A track file that needs no decoding: an empty stand-in file in a temporary folder and,
// under its content key in the caches folder, the raw frames that `muestra(k)` gives for
// frame k (left, right), so that FuentePCM::abrir only maps them. Returns the stand-in.
std::filesystem::path
archivoPrueba(const std::string& nombre, int64_t frames,
              const std::function<std::pair<int16_t, int16_t>(int64_t)>& muestra);

// The source of such a file, opened.
std::shared_ptr<const FuentePCM>
fuentePrueba(const std::string& nombre, int64_t frames,
             const std::function<std::pair<int16_t, int16_t>(int64_t)>& muestra);
// The same, returning the stand-in file, for code that opens sources by path.
std::filesystem::path
archivoPrueba(const std::string& nombre, int64_t frames,
              const std::function<std::pair<int16_t, int16_t>(int64_t)>& muestra);

// A silent track file of that many frames, like archivoPrueba's but written as a sparse
// file: long tracks cost neither the time to fill them nor disk space.
std::filesystem::path archivoSilencio(const std::string& nombre, int64_t frames);

// A sine of the given frequency and amplitude (0 ... 1) on both channels.
std::shared_ptr<const FuentePCM> fuenteSeno(const std::string& nombre, int64_t frames, double hz,
                                            double amplitud = 0.5);

} // namespace tarvela::pruebas
