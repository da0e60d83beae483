// CITwirlDistortion: the pixels inside a radius turned about the centre, most at the centre,
// none at the rim.
//
// inputImage (required), inputCenter c (default (150, 150)), inputRadius R (default 300; at
// most 0, or not a number, gives the input itself), inputAngle a in radians (default π; 0
// gives the input itself). With v = p − c, t = |v|/R: for t < 1 the angle φ = a·(1 − t)² and
// the input at q = c + Rot(−φ)·v, the input at p elsewhere; a positive angle turns the
// content counter-clockwise. cos φ and sin φ are read from a table of t. The points are
// computed while rendering.

#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/Radial.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class Remolino : public Deformacion {
    Radial radial() const { return {float(cx_), float(cy_), float(r_ * r_)}; }
    auto mapeo() const {
        return [this, inv = float(1 / r_)](float vx, float vy, float d2, float& qx, float& qy) {
            const float t = std::sqrt(d2) * inv;
            const float c = cos_.en(t), s = sin_.en(t);
            qx = c * vx + s * vy;
            qy = c * vy - s * vx;
        };
    }

public:
    Remolino(double cx, double cy, double radio, double a)
        : cx_(cx), cy_(cy), r_(radio), a_(a),
          cos_([a](double t) { return std::cos(a * (1 - t) * (1 - t)); }),
          sin_([a](double t) { return std::sin(a * (1 - t) * (1 - t)); }) {}

    std::string clave() const override { return claveDe("remolino", {cx_, cy_, r_, a_}); }
    bool alVuelo() const override { return true; }
    Rectangulo alcance() const override { return {cx_ - r_, cy_ - r_, cx_ + r_, cy_ + r_}; }

    void mapear(double x, double y, double& qx, double& qy) const override {
        const double vx = x - cx_, vy = y - cy_, t = std::hypot(vx, vy) / r_;
        qx = x;
        qy = y;
        if (t >= 1) return;
        const double phi = a_ * (1 - t) * (1 - t), c = std::cos(phi), s = std::sin(phi);
        qx = cx_ + c * vx + s * vy;
        qy = cy_ - s * vx + c * vy;
    }
    void mapearFila(int y, int x0, int n, float* q) const override {
        radial().fila(y, x0, n, q, mapeo());
    }
    void mapearPuntos(int n, float* q) const override { radial().puntos(n, q, mapeo()); }

private:
    double cx_, cy_, r_, a_;
    TablaRadial cos_, sin_;
};

} // namespace

Imagen filtroRemolino(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    Vector c = p.vector(clave::centro, {150, 150});
    if (!std::isfinite(c.x()) || !std::isfinite(c.y())) c = {150, 150};
    const double r = p.numero(clave::radio, 300);
    double a = p.numero(clave::angulo, M_PI);
    if (!std::isfinite(a)) a = M_PI;
    if (!(r > 0) || !std::isfinite(r) || a == 0) return img;
    return deformar(img, std::make_shared<Remolino>(c.x(), c.y(), r, a));
}

} // namespace tarvela
