/*
 * Computes the vertical scale from a height and the zones shown: altoFijo() is subtracted, the
 * rest is divided by altoEscalable(), and the ratio is clamped. For example, "vinilo" with effects
 * has 304 + 150 = 454 fixed; at height 904 with 600 scalable, the factor is 450 / 600 = 0.75.
 */
#include "app/ventana/escalaVentana.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

bool hayFilaSampler(const ZonasEscala& z) {
    return (z.verSampler || z.verMic) && z.disposicion != Disposicion::automix;
}

double extraOndas(Disposicion d) {
    return d == Disposicion::cuatro ? 176 : 150;
}

double altoFijo(const ZonasEscala& z) {
    double f = z.verFX ? 304 : 230;
    if (z.disposicion != Disposicion::video) f += extraOndas(z.disposicion);
    return f;
}

double altoEscalable(const ZonasEscala& z) {
    const double medio = z.disposicion == Disposicion::video ? z.altoVideo + 200 : z.altoPlatos;
    return (hayFilaSampler(z) ? z.altoSampler : 0) + medio;
}

double factorEscala(double alto, const ZonasEscala& z) {
    double v = alto - altoFijo(z);
    const double s = altoEscalable(z);
    // With almost nothing to scale the division is skipped, which also avoids dividing by zero.
    if (s >= 1) v /= s;
    return std::max(std::min(v, 1.0), 0.55);
}

double ajustarEscala(double alto, double k, const ZonasEscala& z) {
    const double nuevo = factorEscala(alto, z);
    return std::abs(nuevo - k) > 0.005 ? nuevo : k;
}

} // namespace tarvela
