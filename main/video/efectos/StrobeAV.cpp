// Strobe AV: flashes at ¼ to 4 per beat: dark between flashes, washed out at a flash; slow
// rates still flash on every beat hit.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <algorithm>
#include <cmath>

namespace tarvela::recetas {

namespace {

constexpr double ritmos[] = {0.25, 0.5, 1, 2, 4}; // flashes per beat

} // namespace

ParametrosStrobeAV parametrosStrobeAV(const Entorno& e) {
    const double r = ritmos[std::min(int(4.99 * e.p), 4)];
    double s = std::exp(-9 * UtilVideo::fase(e.beat * r));
    if (e.golpe && r < 1) s = 1;
    return {r, s, 0.3 + 0.9 * s, 0.75 * s};
}

Imagen strobeAV(const Entorno& e) {
    const ParametrosStrobeAV s = parametrosStrobeAV(e);
    return UtilVideo::matriz(e.fuente, s.ganancia, s.sesgo);
}

} // namespace tarvela::recetas
