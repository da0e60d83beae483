// Tiles: the picture repeated in a grid of 2 × 2 to 6 × 6 that slides sideways half a tile
// per beat (easing in over the first 40 % of the beat, then resting), zoomed a little on the
// beat.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <cmath>

namespace tarvela::recetas {

ParametrosTiles parametrosTiles(const Entorno& e) {
    const int n = int(4.99 * e.p) + 2;
    const double ancho = e.w() / n;
    const double x =
        (std::floor(e.beat) + UtilVideo::suave(2.5 * UtilVideo::fase(e.beat))) * ancho * 0.5;
    return {n, std::fmod(x, ancho), 1 + 0.04 * e.pulso};
}

Imagen tiles(const Entorno& e) {
    const ParametrosTiles t = parametrosTiles(e);
    const double s = 1.0 / t.n;
    const Imagen tesela =
        e.fuente.escalada(s, s).recortada(Rectangulo::de(0, 0, e.w() * s, e.h() * s));
    Imagen rejilla = UtilVideo::filtro(
        "CIAffineTile", {{clave::imagen, tesela}, {"inputTransform", Afin::identidad()}});
    if (rejilla.vacia()) rejilla = tesela;
    return UtilVideo::zoom(rejilla.trasladada(t.corrimiento, 0), t.zoom, e.tamano, 0, 0);
}

} // namespace tarvela::recetas
