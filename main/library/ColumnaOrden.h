#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace tarvela {

// The sort column of the track list; ninguna is library order. Never saved.
enum class ColumnaOrden {
    ninguna,
    titulo,
    artista,
    album,
    genero,
    bpm,
    tono,
    duracion,
    agregada,
    valoracion
};

inline constexpr std::array<std::string_view, 10> crudosColumnaOrden{
    "ninguna", "titulo", "artista",  "album",    "genero",
    "bpm",     "tono",   "duracion", "agregada", "valoracion"};

std::array<ColumnaOrden, 10> todasLasColumnas();
QString crudo(ColumnaOrden c);
std::optional<ColumnaOrden> columnaDesde(QStringView crudo);

} // namespace tarvela
