// CIBumpDistortion: a bump pushed into the picture (outward, magnifying, for a positive
// scale; inward for a negative one).
//
// inputImage (required), inputCenter c (default (150, 150)), inputRadius R (default 300; at
// most 0, or not a number, gives the input itself), inputScale s (default 0.5; 0 gives the
// input itself; not a number counts as the default). With v = p − c, t = |v|/R: for t < 1
// the input at q = c + v·(1 − s·(1 − t)²), the input at p elsewhere: smooth at the rim, the
// centre magnified 1/(1 − s) times (2.5 at s = 0.6), monotonic for −3 < s < 1. The points
// are computed while rendering.

#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/Radial.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class Bulto : public DeformacionRadial<Bulto> {
public:
    Bulto(double cx, double cy, double radio, double s) : DeformacionRadial(cx, cy, radio), s_(s) {}

    auto mapeo() const {
        return [inv = float(1 / r_), s = float(s_)](float vx, float vy, float d2, float& qx,
                                                    float& qy) {
            const float u = 1.0f - std::sqrt(d2) * inv;
            const float f = 1.0f - s * u * u;
            qx = vx * f;
            qy = vy * f;
        };
    }
    std::string clave() const override { return claveDe("bulto", {cx_, cy_, r_, s_}); }

    void mapear(double x, double y, double& qx, double& qy) const override {
        const double vx = x - cx_, vy = y - cy_, t = std::hypot(vx, vy) / r_;
        qx = x;
        qy = y;
        if (t >= 1) return;
        const double f = 1 - s_ * (1 - t) * (1 - t);
        qx = cx_ + vx * f;
        qy = cy_ + vy * f;
    }

private:
    double s_;
};

} // namespace

Imagen filtroBulto(const Parametros& p) {
    return filtroRadial<Bulto>(p, clave::escala, 0.5);
}

} // namespace tarvela
