// CICircleSplashDistortion: a circle kept as it is, the colours of its rim streaked outwards
// without end.
//
// inputImage (required), inputCenter c (default (150, 150)), inputRadius R (default 150; not
// a number counts as the default, below 0 as 0). With v = p − c, r = |v|: r ≤ R shows the
// input at p; r > R shows it at c + R·v/r, the rim point in the same direction. Infinite
// extent; the engine passes a clamped input. The points are cheap, so they are computed
// while rendering.

#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/Radial.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvela {

using namespace img;

namespace {

class SalpicaduraCircular : public Deformacion {
public:
    SalpicaduraCircular(double cx, double cy, double radio) : cx_(cx), cy_(cy), r_(radio) {}

    std::string clave() const override { return claveDe("salpicadura circular", {cx_, cy_, r_}); }
    bool alVuelo() const override { return true; }

    void mapear(double x, double y, double& qx, double& qy) const override {
        const double vx = x - cx_, vy = y - cy_, r = std::hypot(vx, vy);
        if (r <= r_) {
            qx = x;
            qy = y;
        } else {
            qx = cx_ + r_ * vx / r;
            qy = cy_ + r_ * vy / r;
        }
    }
    void mapearFila(int y, int x0, int n, float* q) const override {
        const float cx = float(cx_), cy = float(cy_), r = float(r_), r2 = r * r;
        const float vy = float(y) + 0.5f - cy, vy2 = vy * vy;
        int i = 0;
#if defined(__SSE2__)
        // Four points at a time, with the same float operations as one at a time (the
        // scale r/√d² is taken in every lane and kept only where d² > r²).
        for (; i + 4 <= n; i += 4) {
            const float b = float(x0 + i) + 0.5f;
            const __m128 vx =
                _mm_sub_ps(_mm_setr_ps(b, b + 1.0f, b + 2.0f, b + 3.0f), _mm_set1_ps(cx));
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(vx, vx), _mm_set1_ps(vy2));
            const __m128 fuera = _mm_cmpgt_ps(d2, _mm_set1_ps(r2));
            const __m128 k =
                _mm_or_ps(_mm_and_ps(fuera, _mm_div_ps(_mm_set1_ps(r), _mm_sqrt_ps(d2))),
                          _mm_andnot_ps(fuera, _mm_set1_ps(1.0f)));
            const __m128 qx = _mm_add_ps(_mm_set1_ps(cx), _mm_mul_ps(vx, k));
            const __m128 qy = _mm_add_ps(_mm_set1_ps(cy), _mm_mul_ps(_mm_set1_ps(vy), k));
            _mm_storeu_ps(q + 2 * i, _mm_unpacklo_ps(qx, qy));
            _mm_storeu_ps(q + 2 * i + 4, _mm_unpackhi_ps(qx, qy));
        }
#endif
        for (; i < n; ++i) {
            const float vx = float(x0 + i) + 0.5f - cx, d2 = vx * vx + vy2;
            const float k = d2 > r2 ? r / std::sqrt(d2) : 1.0f;
            q[2 * i] = cx + vx * k;
            q[2 * i + 1] = cy + vy * k;
        }
    }
    void mapearPuntos(int n, float* q) const override {
        const float cx = float(cx_), cy = float(cy_), r = float(r_), r2 = r * r;
        for (int i = 0; i < n; ++i) {
            const float vx = q[2 * i] - cx, vy = q[2 * i + 1] - cy, d2 = vx * vx + vy * vy;
            if (!(d2 > r2)) continue;
            const float k = r / std::sqrt(d2);
            q[2 * i] = cx + vx * k;
            q[2 * i + 1] = cy + vy * k;
        }
    }

private:
    double cx_, cy_, r_;
};

} // namespace

Imagen filtroSalpicaduraCircular(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Vector c = centroDe(p);
    double r = p.numero(clave::radio, 150);
    if (std::isnan(r)) r = 150;
    r = std::clamp(r, 0.0, 1e9);
    return deformar(img, std::make_shared<SalpicaduraCircular>(c.x(), c.y(), r));
}

} // namespace tarvela
