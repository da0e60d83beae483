/*
 * Converts between a visual and its name by position: the name table, the enum and
 * todasLasVisualizaciones must keep the same order, because an index from one is used in another.
 */
#include "video/Visualizacion.h"

namespace tarvela {

namespace {

constexpr std::array<std::string_view, 6> valores{"Cube",      "Halos",     "Levels",
                                                  "Particles", "Triangles", "Painting"};

} // namespace

std::string_view valorCrudo(Visualizacion v) {
    return valores[static_cast<std::size_t>(v)];
}

std::optional<Visualizacion> visualizacionDesdeValor(std::string_view v) {
    for (std::size_t i = 0; i < valores.size(); ++i)
        if (valores[i] == v) return todasLasVisualizaciones[i];
    return std::nullopt;
}

} // namespace tarvela
