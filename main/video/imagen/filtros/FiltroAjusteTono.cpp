// CIHueAdjust: the colour cube turned about its grey axis.
//
// inputImage (required), inputAngle θ in radians (default 0). A rotation about (1, 1, 1)/√3
// with C = cos θ, S = sin θ, k0 = C + (1 − C)/3, k1 = (1 − C)/3 − S/√3,
// k2 = (1 − C)/3 + S/√3:
//   r′ = k0·r + k1·g + k2·b,  g′ = k2·r + k0·g + k1·b,  b′ = k1·r + k2·g + k0·b.
// Greys stay where they are; θ = 2π is the identity; a positive angle moves red towards
// green (120° sends red to green). Alpha unchanged. The rotation is linear, so acting on the
// unpremultiplied colour and premultiplying again is the same as acting on the premultiplied
// colour, which is what is computed (a linear operation, NodoLineal.h). Results may leave
// 0…1 slightly (kept as floats). Same extent as the input.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoLineal.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

// The rotation's columns (output lanes b, g, r, a per input channel).
Columnas tono(double angulo) {
    const double c = std::cos(angulo), s = std::sin(angulo);
    const double k0 = c + (1 - c) / 3, k1 = (1 - c) / 3 - s / std::sqrt(3.0),
                 k2 = (1 - c) / 3 + s / std::sqrt(3.0);
    Columnas m{};
    m[canalR] = Px{float(k1), float(k2), float(k0), 0.0f};
    m[canalG] = Px{float(k2), float(k0), float(k1), 0.0f};
    m[canalB] = Px{float(k0), float(k1), float(k2), 0.0f};
    m[canalA] = Px{0.0f, 0.0f, 0.0f, 1.0f};
    return m;
}

} // namespace

Imagen filtroAjusteTono(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    double angulo = p.numero(clave::angulo, 0);
    if (!std::isfinite(angulo)) angulo = 0;
    return Imagen(nodoLineal(img.nodo(), tono(angulo), true));
}

} // namespace tarvela
