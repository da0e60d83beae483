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

class Remolino : public DeformacionRadial<Remolino> {
public:
    Remolino(double cx, double cy, double radio, double a)
        : DeformacionRadial(cx, cy, radio), a_(a),
          cos_([a](double t) { return std::cos(a * (1 - t) * (1 - t)); }),
          sin_([a](double t) { return std::sin(a * (1 - t) * (1 - t)); }) {}

    auto mapeo() const {
        return [this, inv = float(1 / r_)](float vx, float vy, float d2, float& qx, float& qy) {
            const float t = std::sqrt(d2) * inv;
            const float c = cos_.en(t), s = sin_.en(t);
            qx = c * vx + s * vy;
            qy = c * vy - s * vx;
        };
    }
#if defined(__SSE2__)
    auto mapeo4() const {
        return [this, inv = _mm_set1_ps(float(1 / r_))](__m128 vx, __m128 vy, __m128 d2,
                                                        __m128 dentro, __m128& qx, __m128& qy) {
            // Lanes outside read the table at 0 (their points are dropped).
            const __m128 t = _mm_and_ps(dentro, _mm_mul_ps(_mm_sqrt_ps(d2), inv));
            const __m128 c = cos_.en4(t), s = sin_.en4(t);
            qx = _mm_add_ps(_mm_mul_ps(c, vx), _mm_mul_ps(s, vy));
            qy = _mm_sub_ps(_mm_mul_ps(c, vy), _mm_mul_ps(s, vx));
        };
    }
#endif
    std::string clave() const override {
        return claveDe("remolino", {cx_, cy_, r_, a_});
    }

    void mapear(double x, double y, double& qx, double& qy) const override {
        const double vx = x - cx_, vy = y - cy_, t = std::hypot(vx, vy) / r_;
        qx = x;
        qy = y;
        if (t >= 1) return;
        const double phi = a_ * (1 - t) * (1 - t), c = std::cos(phi), s = std::sin(phi);
        qx = cx_ + c * vx + s * vy;
        qy = cy_ - s * vx + c * vy;
    }

private:
    double a_;
    TablaRadial cos_, sin_;
};

} // namespace

Imagen filtroRemolino(const Parametros& p) {
    return filtroRadial<Remolino>(p, clave::angulo, M_PI);
}

} // namespace tarvela
