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

class Bulto : public Deformacion {
    Radial radial() const { return {float(cx_), float(cy_), float(r_ * r_)}; }
    auto mapeo() const {
        return [inv = float(1 / r_), s = float(s_)](float vx, float vy, float d2, float& qx,
                                                    float& qy) {
            const float u = 1.0f - std::sqrt(d2) * inv;
            const float f = 1.0f - s * u * u;
            qx = vx * f;
            qy = vy * f;
        };
    }

public:
    Bulto(double cx, double cy, double radio, double s) : cx_(cx), cy_(cy), r_(radio), s_(s) {}

    std::string clave() const override { return claveDe("bulto", {cx_, cy_, r_, s_}); }
    bool alVuelo() const override { return true; }
    Rectangulo alcance() const override { return {cx_ - r_, cy_ - r_, cx_ + r_, cy_ + r_}; }

    void mapear(double x, double y, double& qx, double& qy) const override {
        const double vx = x - cx_, vy = y - cy_, t = std::hypot(vx, vy) / r_;
        qx = x;
        qy = y;
        if (t >= 1) return;
        const double f = 1 - s_ * (1 - t) * (1 - t);
        qx = cx_ + vx * f;
        qy = cy_ + vy * f;
    }
    void mapearFila(int y, int x0, int n, float* q) const override {
        radial().fila(y, x0, n, q, mapeo());
    }
    void mapearPuntos(int n, float* q) const override { radial().puntos(n, q, mapeo()); }

private:
    double cx_, cy_, r_, s_;
};

} // namespace

Imagen filtroBulto(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    Vector c = p.vector(clave::centro, {150, 150});
    if (!std::isfinite(c.x()) || !std::isfinite(c.y())) c = {150, 150};
    const double r = p.numero(clave::radio, 300);
    double s = p.numero(clave::escala, 0.5);
    if (!std::isfinite(s)) s = 0.5;
    if (!(r > 0) || !std::isfinite(r) || s == 0) return img;
    return deformar(img, std::make_shared<Bulto>(c.x(), c.y(), r, s));
}

} // namespace tarvela
