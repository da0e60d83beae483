#pragma once

// Any thread: a plain value.

#include "library/EscritorJson.h"
#include "library/LectorJson.h"

#include <QString>

#include <optional>

namespace tarvela {

// What one sampler pad plays and how.
struct PadSampler {
    // The views' pad palette; `color` indexes it.
    static constexpr int numColores = 9;

    QString nombre{}; // the label on the pad
    // The file name of the pad's sound inside the samples folder, without a folder part.
    std::optional<QString> archivo{};
    // A built-in sound, "kit:sound" in decimal (1:0 = the first sound of kit 1). Decides
    // over `archivo` when both are present.
    std::optional<QString> incluido{};
    int color = 0;         // index in the views' nine-colour pad palette
    double volumen = 1.0;  // the pad's gain, 0 (silent) to 1 (full level)
    bool mantener = false; // hold mode: the pad sounds only while held

    bool operator==(const PadSampler&) const = default;

    // "archivo" and "incluido" are left out when absent. Throws Fallo for a volume that is
    // not finite.
    void escribir(EscritorJson& e) const;
    // "nombre", "color", "volumen" and "mantener" are required; "archivo" and "incluido"
    // may be missing or null. Throws Fallo. The colour is read into the palette and the
    // volume into 0…1.
    static PadSampler leer(ValorJson& v);
};

} // namespace tarvela
