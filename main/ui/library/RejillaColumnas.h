#pragma once

// Any thread: constants and pure functions.

#include <Qt>

#include <array>

namespace tarvela {

// The columns of the track list, shared by the column header and every row so that each title
// stands over its column: ten cells 8 apart inside margins of 10 on both sides; only the title
// cell takes what the others leave.
namespace rejilla {

enum Columna { icono, titulo, artista, album, genero, tempo, tono, tiempo, valoracion, botones };
inline constexpr int numColumnas = 10;

inline constexpr double margen = 10;
inline constexpr double separacion = 8;
// The title's width (0 here) is whatever the others leave.
inline constexpr std::array<double, numColumnas> anchos{18, 0, 170, 130, 90, 46, 62, 50, 42, 92};
inline constexpr std::array<Qt::Alignment, numColumnas> alineaciones{
    Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft,  Qt::AlignLeft,    Qt::AlignLeft,
    Qt::AlignRight,   Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter};

struct Celda {
    double x = 0;
    double ancho = 0;
};

// The cells of a row `ancho` wide, left to right; the title's is never narrower than 0.
constexpr std::array<Celda, numColumnas> celdas(double ancho) {
    double fijos = 2 * margen + separacion * (numColumnas - 1);
    for (double a : anchos)
        fijos += a;
    const double flexible = ancho - fijos > 0 ? ancho - fijos : 0;
    std::array<Celda, numColumnas> r{};
    double x = margen;
    for (int i = 0; i < numColumnas; ++i) {
        const double a = i == titulo ? flexible : anchos[static_cast<size_t>(i)];
        r[static_cast<size_t>(i)] = {x, a};
        x += a + separacion;
    }
    return r;
}

} // namespace rejilla

} // namespace tarvela
