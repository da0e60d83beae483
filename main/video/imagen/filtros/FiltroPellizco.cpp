// CIPinchDistortion: the pixels inside a radius pulled towards the centre, most strongly near
// it.
//
// inputImage (required), inputCenter c (default (150, 150)), inputRadius R (default 300; at
// most 0, or not a number, gives the input itself), inputScale s (default 0.5; 0 gives the
// input itself; not a number counts as the default). With v = p − c, t = |v|/R: for t < 1 the
// input at q = c + v·sin(π·t/2)^(−s) (q = c at t = 0), the input at p elsewhere: the identity
// and smooth at the rim, and for s = 1 the centre shows the ring at 2R/π. A negative scale
// pushes outwards instead (a bulge).
//
// Computed as q = c + (v/|v|)·R·k(t) with k(t) = t·sin(π·t/2)^(−s), the new distance over R,
// read from a table (exact for t < 1/64, where k is steep); k(1) = 1. The points are computed
// while rendering.

#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/Radial.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class Pellizco : public DeformacionRadial<Pellizco> {
    // t·sin(π·t/2)^(−s): the distance of the input point over R.
    static double perfil(double t, double s) {
        return t > 0 ? t * std::pow(std::sin(M_PI / 2 * t), -s) : (s == 1 ? 2 / M_PI : 0);
    }

public:
    Pellizco(double cx, double cy, double radio, double s)
        : DeformacionRadial(cx, cy, radio), s_(s), k_([s](double t) { return perfil(t, s); }) {}

    auto mapeo() const {
        return [this, inv = float(1 / r_), r = float(r_)](float vx, float vy, float d2, float& qx,
                                                          float& qy) {
            const float d = std::sqrt(d2), t = d * inv;
            const float k = t < 1.0f / 64 ? float(perfil(t, s_)) : k_.en(t);
            const float f = d > 0 ? r * k / d : 0.0f;
            qx = vx * f;
            qy = vy * f;
        };
    }
    std::string clave() const override { return claveDe("pellizco", {cx_, cy_, r_, s_}); }

    void mapear(double x, double y, double& qx, double& qy) const override {
        const double vx = x - cx_, vy = y - cy_, r = std::hypot(vx, vy);
        qx = x;
        qy = y;
        if (r >= r_) return;
        const double f = r > 0 ? std::pow(std::sin(M_PI / 2 * r / r_), -s_) : 0;
        qx = cx_ + vx * f;
        qy = cy_ + vy * f;
    }

private:
    double s_;
    TablaRadial k_;
};

} // namespace

Imagen filtroPellizco(const Parametros& p) {
    return filtroRadial<Pellizco>(p, clave::escala, 0.5);
}

} // namespace tarvela
