#pragma once

// Main thread.

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

namespace tarvela {

class Ejecutor;
class MezcladorRT;
class Reloj;

// What the sampler takes from the engine that owns it; the engine and all of this outlive
// the sampler.
struct EntornoSampler {
    Reloj& reloj;
    // Jobs for the main thread, where the background jobs' results come back.
    std::shared_ptr<Ejecutor> principal;
    // Synthesis, decoding and copies into the samples folder.
    Ejecutor& fondo;
    // The pads' players and the capture of phrases.
    MezcladorRT& mezclador;
    // Holds "sampler.json".
    std::filesystem::path carpetaDatos;
    // Shows a warning on the engine's warning line.
    std::function<void(const QString&)> avisar;
};

} // namespace tarvela
