#include "video/Transiciones.h"

#include "video/UtilVideo.h"

namespace tarvela::Transiciones {

// A stand-in until the transitions exist: every kind is a dissolve.
Imagen componer(const Imagen& a, const Imagen& b, double x, TransicionVideo, Tamano tamano) {
    const Rectangulo R = UtilVideo::rect(tamano);
    const double t = UtilVideo::limitar(x, 0, 1);
    if (t <= 0) return a.recortada(R);
    if (t >= 1) return b.recortada(R);
    return UtilVideo::mezclar(a.recortada(R), b.recortada(R), t)
        .sobre(UtilVideo::negro(tamano))
        .recortada(R);
}

} // namespace tarvela::Transiciones
