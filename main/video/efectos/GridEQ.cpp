// Grid EQ: the picture repeated in an N × N grid whose cells light up column by column like a
// graphic equaliser, from the processor's smoothed bands and the channel's levels.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <algorithm>

namespace tarvela::recetas {

// Works out the grid size and how many cells each column lights; mascaraGridEQ turns those counts
// into one RGBA pixel per cell, and gridEQ enlarges that mask over the tiled picture and
// multiplies the two.
ParametrosGridEQ parametrosGridEQ(const Entorno& e, const Bandas& bandas) {
    ParametrosGridEQ g;
    // The factor 5.99 keeps p = 1 at 8 cells a side, where 6 would give 9; p = 0 gives 3.
    g.n = int(5.99 * e.p) + 3;
    const int n = g.n;
    const double cw = e.w() / n, ch = e.h() / n;
    g.borde = std::max(1.5, 0.03 * std::min(cw, ch));
    for (int s = 0; s < n; ++s) {
        // Integer division shares out all 32 bands without gaps or overlaps: with n = 3 the
        // columns take 0–9, 10–20 and 21–31.
        const int u = 32 * s / n, fin = std::max(u + 1, 32 * (s + 1) / n);
        double c = 0;
        for (int i = u; i < fin; ++i)
            c = std::max(c, bandas[std::size_t(i)]);
        const double nivel = s < n / 3 ? e.graves : s < 2 * n / 3 ? e.medios : e.agudos;
        const double v = std::max(c, nivel) * 1.1 + 0.15 * e.pulso;
        g.celdas.push_back(UtilVideo::limitar(v, 0, 1) * n);
    }
    return g;
}

std::vector<uint8_t> mascaraGridEQ(const ParametrosGridEQ& g) {
    const int n = g.n;
    std::vector<uint8_t> bytes(std::size_t(n) * std::size_t(n) * 4, 255);
    for (int s = 0; s < n; ++s) {
        const ColorRGBA c = UtilVideo::hsb(0.8 * s / n, 0.35, 1);
        for (int i = 0; i < n; ++i) {
            // The topmost lit cell can be partial: 2.4 lit cells out of 4 give k = 1, 1, 0.4, 0.
            // Unlit cells keep 12% brightness.
            const double k = UtilVideo::limitar(g.celdas[std::size_t(s)] - i, 0, 1);
            const double m = (0.12 + 0.88 * k) * 255;
            // Cell 0 is the bottom one, while the bytes start at the top row.
            uint8_t* px =
                bytes.data() + (std::size_t(n - 1 - i) * std::size_t(n) + std::size_t(s)) * 4;
            px[0] = uint8_t(c.r * m);
            px[1] = uint8_t(c.g * m);
            px[2] = uint8_t(c.b * m);
            px[3] = 255;
        }
    }
    return bytes;
}

Imagen gridEQ(const Entorno& e, const Bandas& bandas) {
    const ParametrosGridEQ g = parametrosGridEQ(e, bandas);
    const double s = 1.0 / g.n, cw = e.w() * s, ch = e.h() * s, b = g.borde;
    // The black backing gives the cropped copy its full cw × ch extent again, which sets the
    // spacing of the tiles.
    const Imagen celda = e.fuente.escalada(s, s)
                             .recortada(Rectangulo::de(b, b, cw - 2 * b, ch - 2 * b))
                             .sobre(UtilVideo::negro({cw, ch}));
    Imagen rejilla = UtilVideo::filtro(
        "CIAffineTile", {{clave::imagen, celda}, {"inputTransform", Afin::identidad()}});
    if (rejilla.vacia()) rejilla = celda;
    const Imagen mascara =
        UtilVideo::imagenBytes(mascaraGridEQ(g), g.n, g.n).conMuestreoCercano().escalada(cw, ch);
    return UtilVideo::filtro("CIMultiplyCompositing",
                             {{clave::imagen, mascara}, {clave::fondo, rejilla}});
}

} // namespace tarvela::recetas
