/*
 * Maps an anchor to its Spanish label through a fixed table.
 */
#include "ui/video/nombreAlineacion.h"

#include <array>

namespace tarvela {

// The raw value indexes the table unchecked, so it must lie in 0 to 8: 4 gives "Centro".
QString nombreAlineacion(AlineacionCapa a) {
    static constexpr std::array<const char*, 9> nombres{"Arriba izq.", "Arriba", "Arriba der.",
                                                        "Izquierda",   "Centro", "Derecha",
                                                        "Abajo izq.",  "Abajo",  "Abajo der."};
    return QString::fromUtf8(nombres[static_cast<size_t>(valorCrudo(a))]);
}

} // namespace tarvela
