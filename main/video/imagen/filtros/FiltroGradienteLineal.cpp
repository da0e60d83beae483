// CILinearGradient: a colour ramp along a line, over the whole plane.
//
// inputPoint0 (0, 0), inputPoint1 (200, 200), inputColor0 opaque white, inputColor1 opaque
// black. t = ((p − P0)·(P1 − P0)) / |P1 − P0|² limited to 0…1 (0 everywhere when the points
// coincide); colour = (1 − t)·C0 + t·C1 on premultiplied colours.

#include "video/imagen/Filtros.h"
#include "video/imagen/Generador.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class GradienteLineal : public Generador<GradienteLineal> {
public:
    GradienteLineal(Vector p0, Vector p1, Px c0, Px c1)
        : x0_(float(p0.x())), y0_(float(p0.y())), c0_(c0), c1_(c1) {
        const double dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
        const double l2 = dx * dx + dy * dy;
        ux_ = l2 > 0 ? float(dx / l2) : 0.0f;
        uy_ = l2 > 0 ? float(dy / l2) : 0.0f;
        excedeGenerador = !enRango(c0) || !enRango(c1);
    }

    Px en(float x, float y) const {
        const float t = std::clamp((x - x0_) * ux_ + (y - y0_) * uy_, 0.0f, 1.0f);
        return c0_ * (1.0f - t) + c1_ * t;
    }

private:
    float x0_, y0_, ux_, uy_;
    Px c0_, c1_;
};

Vector puntoFinito(Vector v, Vector porDefecto) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) ? v : porDefecto;
}

} // namespace

Imagen filtroGradienteLineal(const Parametros& p) {
    const Vector p0 = puntoFinito(p.vector("inputPoint0", {0, 0}), {0, 0});
    const Vector p1 = puntoFinito(p.vector("inputPoint1", {200, 200}), {200, 200});
    const Px c0 = premultiplicado(p.color("inputColor0", {1, 1, 1, 1}));
    const Px c1 = premultiplicado(p.color("inputColor1", {0, 0, 0, 1}));
    return Imagen(std::make_shared<GradienteLineal>(p0, p1, c0, c1));
}

} // namespace tarvela
