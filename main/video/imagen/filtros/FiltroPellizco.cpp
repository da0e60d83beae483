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
#if defined(__SSE2__)
    auto mapeo4() const {
        return [this, inv = _mm_set1_ps(float(1 / r_)), r = _mm_set1_ps(float(r_))](
                   __m128 vx, __m128 vy, __m128 d2, __m128 dentro, __m128& qx, __m128& qy) {
            const __m128 d = _mm_sqrt_ps(d2), t = _mm_mul_ps(d, inv);
            // Lanes outside read the table at 0 (their points are dropped).
            __m128 k = k_.en4(_mm_and_ps(dentro, t));
            const __m128 cerca = _mm_and_ps(dentro, _mm_cmplt_ps(t, _mm_set1_ps(1.0f / 64)));
            if (const int m = _mm_movemask_ps(cerca)) {
                alignas(16) float tt[4], kk[4];
                _mm_store_ps(tt, t);
                _mm_store_ps(kk, k);
                for (int l = 0; l < 4; ++l)
                    if (m & (1 << l)) kk[l] = float(perfil(tt[l], s_));
                k = _mm_load_ps(kk);
            }
            const __m128 f =
                _mm_and_ps(_mm_cmpgt_ps(d, _mm_setzero_ps()), _mm_div_ps(_mm_mul_ps(r, k), d));
            qx = _mm_mul_ps(vx, f);
            qy = _mm_mul_ps(vy, f);
        };
    }
#endif
    std::string clave() const override {
        return claveDe("pellizco", {cx_, cy_, r_, s_});
    }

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
