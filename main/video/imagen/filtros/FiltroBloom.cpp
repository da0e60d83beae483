// CIBloom: a glow that softens edges.
//
// inputImage (required), inputRadius (default 10), inputIntensity k (default 0.5).
// b = CIGaussianBlur of the input with σ = radius; per premultiplied component
// o = s + k·b − s·k·b (the blur screened over the input). Values above 1 (k > 1) are kept as
// floats and clamped only when stored. The output keeps the input's extent, so a finite
// picture glows only inwards at its border.

#include "video/imagen/filtros/Bloom.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoPixel.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class NodoBloom : public NodoPixel {
public:
    NodoBloom(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> b, float k)
        : NodoPixel({s, b}, s->extension.unido(b->extension), s->caja.unida(b->caja)), k_(k) {}

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* s = e[0];
        const Px* b = e[1];
        const float k = k_;
        for (int i = 0; i < n; ++i) {
            const Px kb = b[i] * k;
            out[i] = s[i] + kb - s[i] * kb;
        }
    }
    bool excede(std::span<const Evaluador* const> ent) const override {
        return !(k_ >= 0 && k_ <= 1) || NodoPixel::excede(ent);
    }

private:
    float k_;
};

} // namespace

Imagen mezclaBloom(const Imagen& s, const Imagen& b, double k) {
    if (!std::isfinite(k)) k = 0.5;
    return Imagen(std::make_shared<NodoBloom>(s.nodo(), b.nodo(), float(k)));
}

Imagen filtroBloom(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Imagen b = filtroDesenfoqueGaussiano(
        {{clave::imagen, img}, {clave::radio, p.numero(clave::radio, 10)}});
    const Imagen o = mezclaBloom(img, b, p.numero(clave::intensidad, 0.5));
    return img.extension().esInfinito() ? o : o.recortada(img.extension());
}

} // namespace tarvela
