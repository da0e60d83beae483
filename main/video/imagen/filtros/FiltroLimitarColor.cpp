// CIColorClamp: each unpremultiplied component limited to [min, max].
//
// inputImage (required); inputMinComponents (0, 0, 0, 0) and inputMaxComponents (1, 1, 1, 1),
// in the order (r, g, b, a). With (r, g, b, a) the unpremultiplied pixel (alpha 0 gives 0),
// each component c becomes min(max(c, min), max) and the result is premultiplied again. A
// minimum above its maximum yields the maximum. Same extent as the input.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoPixel.h"

#include <algorithm>

namespace tarvela {

using namespace img;

namespace {

class NodoLimitarColor : public NodoPixel {
public:
    NodoLimitarColor(std::shared_ptr<const Nodo> e, const Vector& minimo, const Vector& maximo)
        : NodoPixel({e}, e->extension, e->caja) {
        const int componente[4] = {2, 1, 0, 3}; // lane (b, g, r, a) → component (r, g, b, a)
        bool dentro = true;
        for (int lane = 0; lane < 4; ++lane) {
            min_[lane] = float(minimo[componente[lane]]);
            max_[lane] = float(maximo[componente[lane]]);
            dentro = dentro && min_[lane] >= 0 && max_[lane] <= 1;
        }
        excedeSiempre_ = !dentro;
    }

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* in = e[0];
        for (int i = 0; i < n; ++i) {
            const Px p = in[i];
            const float a = p[canalA];
            const float k = a > 0.0f ? 1.0f / a : 0.0f;
            Px c = p * Px{k, k, k, 1.0f};
            if (!(a > 0.0f)) c[canalA] = 0.0f;
            c = minimo(maximo(c, min_), max_); // lane-wise, so the loop vectorises
            const float a2 = c[canalA];
            out[i] = c * Px{a2, a2, a2, 1.0f};
        }
    }

    bool excede(std::span<const Evaluador* const> ent) const override {
        return excedeSiempre_ || ent[0]->excede;
    }

private:
    Px min_{}, max_{};
    bool excedeSiempre_ = false;
};

} // namespace

Imagen filtroLimitarColor(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Vector minimo = p.vector("inputMinComponents", {0, 0, 0, 0});
    const Vector maximo = p.vector("inputMaxComponents", {1, 1, 1, 1});
    return Imagen(std::make_shared<NodoLimitarColor>(img.nodo(), minimo, maximo));
}

} // namespace tarvela
