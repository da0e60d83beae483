// CIColorPosterize: each colour component reduced to a number of brightness values.
//
// inputImage (required), inputLevels L (default 6; below 2, or not a number, counts as 2;
// fractional values allowed). On the unpremultiplied colour (alpha 0 gives 0), each of r, g
// and b becomes c′ = limited to 0…1 of ⌊c·(L − 1) + ½⌋ / (L − 1): for a whole L, L evenly
// spaced values including 0 and 1; continuous in L between whole numbers. Alpha unchanged,
// the result premultiplied again. Same extent as the input.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoPixel.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class NodoPosterizar : public NodoPixel {
public:
    NodoPosterizar(std::shared_ptr<const Nodo> e, double niveles)
        : NodoPixel({e}, e->extension, e->caja), pasos_(float(niveles - 1)),
          inverso_(float(1 / (niveles - 1))) {}

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* in = e[0];
        const float pasos = pasos_, inverso = inverso_;
        for (int i = 0; i < n; ++i) {
            const Px p = in[i];
            const float a = p[canalA];
            if (!(a > 0.0f)) {
                out[i] = Px{0.0f, 0.0f, 0.0f, a};
                continue;
            }
            const Px v = piso(p * ((1.0f / a) * pasos) + 0.5f) * inverso;
            Px o = minimo(maximo(v, Px{}), pxUniforme(1.0f)) * a;
            o[canalA] = a;
            out[i] = o;
        }
    }

private:
    float pasos_, inverso_;
};

} // namespace

Imagen filtroPosterizar(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    double niveles = p.numero("inputLevels", 6);
    if (!(niveles >= 2)) niveles = 2;
    return Imagen(std::make_shared<NodoPosterizar>(img.nodo(), std::min(niveles, 1e6)));
}

} // namespace tarvela
