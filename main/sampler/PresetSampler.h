#pragma once

// Any thread: a plain value.

#include "library/EscritorJson.h"
#include "sampler/PadSampler.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace tarvela {

// A named set of pads: one of the two built-in kits, or one of the user's own presets.
struct PresetSampler {
    QUuid id = QUuid::createUuid();
    QString nombre{};
    std::vector<PadSampler> pads{}; // normally twelve; fewer or more are tolerated
    bool propio = false;            // the user's own, kept in "sampler.json"

    bool operator==(const PresetSampler&) const = default;

    void escribir(EscritorJson& e) const;
    // Every key is required. Throws Fallo.
    static PresetSampler leer(ValorJson& v);
};

} // namespace tarvela
