#pragma once

// Any thread: constants and pure functions.

#include <QString>

#include <array>
#include <optional>

namespace tarvela {

// The tools of a deck panel's tab area, in the order of their tabs.
enum class PestanaHerramienta { cues, loops, salto, slicer, bpm, fx, vinilo };

inline constexpr std::array<PestanaHerramienta, 7> todasLasPestanas{
    PestanaHerramienta::cues,   PestanaHerramienta::loops, PestanaHerramienta::salto,
    PestanaHerramienta::slicer, PestanaHerramienta::bpm,   PestanaHerramienta::fx,
    PestanaHerramienta::vinilo,
};

// The tab's label, which is also its name as text.
QString textoDe(PestanaHerramienta p);
// The tab whose label is exactly `texto`; none for any other text.
std::optional<PestanaHerramienta> pestanaDe(const QString& texto);

} // namespace tarvela
