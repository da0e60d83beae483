#pragma once

// Any thread: constants.

#include <algorithm>

namespace tarvela {

// The values a size may take: minimo … maximo.
struct RangoTamano {
    double minimo;
    double maximo;
};

// The narrowest range that holds both.
constexpr RangoTamano abarca(RangoTamano a, RangoTamano b) {
    return {std::min(a.minimo, b.minimo), std::max(a.maximo, b.maximo)};
}

// What a drag on each of the main window's splitters may give the size it is bound to, before
// the window narrows it to what the zones on either side can show at the moment. The stored
// sizes are read back into the widest range of their splitters (Diseno::rangos).
namespace rangoDivisor {
inline constexpr RangoTamano biblioteca{80, 900};        // the library pane's height
inline constexpr RangoTamano lateral{150, 480};          // the library sidebar's width
inline constexpr RangoTamano sampler{70, 360};           // the sampler row's height
inline constexpr RangoTamano mic{220, 700};              // the microphone panel's width
inline constexpr RangoTamano ondasVerticales{90, 500};   // the upright waveforms' column
inline constexpr RangoTamano video{200, 900};            // the video page's height
inline constexpr RangoTamano mezcladorUnPlato{120, 520}; // the mixer's width: "1 plato"
inline constexpr RangoTamano mezclador{200, 520};        // the two-deck layouts
inline constexpr RangoTamano mezcladorCuatro{260, 620};  // "4 platos"
} // namespace rangoDivisor

} // namespace tarvela
