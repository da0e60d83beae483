/*
 * Maps tabs to their labels and back through one table.
 */
#include "ui/decks/PestanaHerramienta.h"

namespace tarvela {

namespace {

// Indexed by the enum's value, so the order must match its declaration: slicer is 3 and gives
// "Slicer".
constexpr std::array<const char*, 7> textos{"Cues",     "Loops", "Salto", "Slicer",
                                            "BPM/Grid", "FX",    "Vinilo"};

} // namespace

QString textoDe(PestanaHerramienta p) {
    return QString::fromLatin1(textos[size_t(p)]);
}

std::optional<PestanaHerramienta> pestanaDe(const QString& texto) {
    for (PestanaHerramienta p : todasLasPestanas)
        if (texto == QLatin1StringView(textos[size_t(p)])) return p;
    return std::nullopt;
}

} // namespace tarvela
