// CIRadialGradient: a colour ramp between two circles, over the whole plane.
//
// inputCenter (150, 150), inputRadius0 5, inputRadius1 100, inputColor0 opaque white,
// inputColor1 opaque black. With d the distance of the point from the centre,
// t = (d − r0)/(r1 − r0) limited to 0…1 (a step at r0 when r1 = r0: inside 0, from r0 on 1);
// colour = (1 − t)·C0 + t·C1, interpolating the premultiplied colours (so a ramp from
// transparent black to white is white of rising alpha). A gradient whose far colour (C1, or C0
// when r1 < r0) is transparent shows nothing beyond max(r0, r1): its box ends there.

#include "video/imagen/Filtros.h"
#include "video/imagen/Generador.h"
#include "video/imagen/filtros/Entradas.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class GradienteRadial : public Generador<GradienteRadial> {
public:
    GradienteRadial(Vector centro, double r0, double r1, Px c0, Px c1)
        : cx_(float(centro.x())), cy_(float(centro.y())), r0_(float(r0)), c0_(c0), c1_(c1) {
        escalon_ = !(r1 != r0);
        inv_ = escalon_ ? 0.0f : float(1.0 / (r1 - r0));
        excedeGenerador = !enRango(c0) || !enRango(c1);
        const Px lejos = r1 < r0 ? c0 : c1;
        if (lejos[0] == 0 && lejos[1] == 0 && lejos[2] == 0 && lejos[3] == 0) {
            const double r = std::max(r0, r1) + 1;
            caja = Caja::infinita().interseccion(
                cajaQueToca({centro.x() - r, centro.y() - r, centro.x() + r, centro.y() + r}));
        }
    }

    // Four pixels at a time: the same arithmetic as en(), the square roots in one
    // instruction.
    void enFila(int x0, float y, int n, Px* out) const {
        const float dy = y - cy_;
        const float dy2 = dy * dy;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const float b = float(x0 + i) + 0.5f;
            const Px dx = Px{b, b + 1.0f, b + 2.0f, b + 3.0f} - cx_;
            const Px d = raiz(dx * dx + dy2);
            Px t;
            if (escalon_)
                t = d < r0_ ? Px{} : pxUniforme(1.0f);
            else
                t = minimo(maximo((d - r0_) * inv_, Px{}), pxUniforme(1.0f));
            for (int k = 0; k < 4; ++k)
                out[i + k] = c0_ * (1.0f - t[k]) + c1_ * t[k];
        }
        for (; i < n; ++i)
            out[i] = en(float(x0 + i) + 0.5f, y);
    }

    Px en(float x, float y) const {
        const float dx = x - cx_, dy = y - cy_;
        const float d = std::sqrt(dx * dx + dy * dy);
        float t;
        if (escalon_)
            t = d < r0_ ? 0.0f : 1.0f;
        else
            t = std::clamp((d - r0_) * inv_, 0.0f, 1.0f);
        return c0_ * (1.0f - t) + c1_ * t;
    }

private:
    float cx_, cy_, r0_, inv_;
    bool escalon_;
    Px c0_, c1_;
};

} // namespace

Imagen filtroGradienteRadial(const Parametros& p) {
    const Vector c = centroDe(p);
    double r0 = p.numero("inputRadius0", 5), r1 = p.numero("inputRadius1", 100);
    if (!std::isfinite(r0)) r0 = 5;
    if (!std::isfinite(r1)) r1 = 100;
    const Px c0 = premultiplicado(p.color("inputColor0", {1, 1, 1, 1}));
    const Px c1 = premultiplicado(p.color("inputColor1", {0, 0, 0, 1}));
    return Imagen(std::make_shared<GradienteRadial>(c, r0, r1, c0, c1));
}

} // namespace tarvela
