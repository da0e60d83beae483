#pragma once

// Any thread: constant tables.

#include <array>
#include <optional>
#include <string_view>

namespace tarvela {

// The generated visuals; the raw value is the visual's name, and the panels offer them in
// this order.
enum class Visualizacion { cube, halos, levels, particles, triangles, painting };

inline constexpr std::array<Visualizacion, 6> todasLasVisualizaciones{
    Visualizacion::cube,      Visualizacion::halos,     Visualizacion::levels,
    Visualizacion::particles, Visualizacion::triangles, Visualizacion::painting};

std::string_view valorCrudo(Visualizacion v);
// A name that is no visual's gives no value (the match is exact).
std::optional<Visualizacion> visualizacionDesdeValor(std::string_view v);

} // namespace tarvela
