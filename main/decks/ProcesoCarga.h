#pragma once

// Background threads: abrir and analizar run in a deck load's background job, never on the
// main or the render thread; several may run at once. A value is copied into every job.

#include "analysis/Analisis.h"
#include "audio/FuentePCM.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tarvela {

// The two slow steps of a deck load. The engine takes them from its EntornoMotor; tests
// that do not test the decoding or the analysis give their own (a fixed analysis, a
// decoder that fails), and the benchmarks wrap the real ones to time them.
struct ProcesoCarga {
    // The decoded source of a file: decoded once into the sample cache, later only mapped.
    // Throws Fallo with the reason.
    std::function<std::shared_ptr<const FuentePCM>(const std::filesystem::path& archivo)> abrir;
    // The analysis of that source, from the analysis cache or computed and stored. Never
    // throws.
    std::function<Analisis(const FuentePCM& fuente, const std::filesystem::path& archivo)> analizar;

    // FuentePCM::abrir, and analizar under the file's cache key (Rutas::clave).
    static ProcesoCarga real();
    // This one, with the real step in place of each empty one.
    ProcesoCarga completado() const;
};

} // namespace tarvela
