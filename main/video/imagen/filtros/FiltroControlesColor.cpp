// CIColorControls: saturation, brightness and contrast.
//
// inputImage (required), inputSaturation s (default 1), inputBrightness β (default 0),
// inputContrast k (default 1). On the unpremultiplied colour c, with the grey
// L = 0.2125·r + 0.7154·g + 0.0721·b, in this order:
//   c₁ = L + s·(c − L)   (0: the grey picture, 1: the original, above 1: more colourful)
//   c₂ = c₁ + β
//   c₃ = (c₂ − ½)·k + ½
// alpha unchanged, the result premultiplied again. Every step is affine in the colour, so in
// premultiplied values (c and L premultiplied, α the alpha) it is
//   c₃·α = k·(L + s·(c − L)) + (k·β + ½ − ½·k)·α,
// which is what is computed (a linear operation that folds with its neighbours,
// NodoLineal.h; α = 0 gives 0). Values may leave 0…1 (kept as floats). Same extent as the
// input; the defaults give the input itself.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoLineal.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

// The columns of c₃·α = k·(L + s·(c − L)) + (k·β + ½ − ½·k)·α, alpha unchanged.
Columnas controles(double s, double b, double k) {
    const double w[3] = {0.0721, 0.7154, 0.2125}; // grey weights in lane order b, g, r
    Columnas m{};
    for (int c = 0; c < 3; ++c)     // input channel
        for (int o = 0; o < 3; ++o) // output channel
            m[std::size_t(c)][o] = float(k * ((c == o ? s : 0) + (1 - s) * w[c]));
    const float desvio = float(k * b + 0.5 - 0.5 * k);
    m[canalA] = Px{desvio, desvio, desvio, 1.0f};
    return m;
}

double finito(double v, double porDefecto) {
    return std::isfinite(v) ? v : porDefecto;
}

} // namespace

Imagen filtroControlesColor(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const double s = finito(p.numero(clave::saturacion, 1), 1);
    const double b = finito(p.numero(clave::brillo, 0), 0);
    const double k = finito(p.numero(clave::contraste, 1), 1);
    if (s == 1 && b == 0 && k == 1) return img;
    return Imagen(nodoLineal(img.nodo(), controles(s, b, k), true));
}

} // namespace tarvela
