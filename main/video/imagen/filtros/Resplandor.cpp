// The visualiser's glow: CIBloom's screen of a blur over the picture, the blur computed on
// the picture at half size (see Resplandor.h). The screen is CIBloom's own formula; only
// where b comes from differs.

#include "video/imagen/filtros/Resplandor.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoPixel.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

// Radii below this keep the full-size blur: at half size the blur would be too narrow for
// its few taps to stay a smooth bell.
constexpr double radioMinimo = 4;

class NodoResplandor : public NodoPixel {
public:
    NodoResplandor(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> b, float k)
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

Imagen resplandor(const Imagen& imagen, double radio, double intensidad) {
    const Rectangulo e = imagen.extension();
    if (!(radio >= radioMinimo) || e.esInfinito() || e.esVacio())
        return crearFiltro(
            "CIBloom",
            {{clave::imagen, imagen}, {clave::radio, radio}, {clave::intensidad, intensidad}});
    double k = intensidad;
    if (!std::isfinite(k)) k = 0.5;
    // Sampled at the centres of the half-size pixels, each the corner shared by four pixels,
    // the reduction averages each 2 × 2 block exactly.
    const Imagen mitad = imagen.escalada(0.5, 0.5);
    const Imagen b =
        crearFiltro("CIGaussianBlur",
                    {{clave::imagen, mitad}, {clave::radio, std::sqrt((radio * radio - 1) / 4)}})
            .escalada(2, 2);
    return Imagen(std::make_shared<NodoResplandor>(imagen.nodo(), b.nodo(), float(k))).recortada(e);
}

} // namespace tarvela
