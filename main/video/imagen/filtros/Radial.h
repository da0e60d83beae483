#pragma once

// Kernels: see Deformacion.h for the threads.
//
// What the radial distortions share (pinch, twirl, bump, circle splash): a centre c, a
// radius R, and a mapping that depends on v = p − c and t = |v|/R; rows and points are mapped
// in float arithmetic, with the profile of t read from a table where it costs trigonometry.

#include "video/imagen/Deformacion.h"
#include "video/imagen/filtros/Entradas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvela::img {

// The points of a radial mapping inside the radius: m(vx, vy, r², qx, qy) writes the input
// point of v (relative to c) for r² < R²; outside the radius the point maps to itself.
struct Radial {
    float cx, cy, r2; // centre and R²

    template <typename M> void fila(int y, int x0, int n, float* q, M m) const {
        const float vy = float(y) + 0.5f - cy;
        const float vy2 = vy * vy;
        for (int i = 0; i < n; ++i) {
            const float vx = float(x0 + i) + 0.5f - cx;
            const float d2 = vx * vx + vy2;
            float qx = vx, qy = vy;
            if (d2 < r2) m(vx, vy, d2, qx, qy);
            q[2 * i] = cx + qx;
            q[2 * i + 1] = cy + qy;
        }
    }
    template <typename M> void puntos(int n, float* q, M m) const {
        for (int i = 0; i < n; ++i) {
            const float vx = q[2 * i] - cx, vy = q[2 * i + 1] - cy;
            const float d2 = vx * vx + vy * vy;
            if (!(d2 < r2)) continue;
            float qx = vx, qy = vy;
            m(vx, vy, d2, qx, qy);
            q[2 * i] = cx + qx;
            q[2 * i + 1] = cy + qy;
        }
    }

#if defined(__SSE2__)
    // The same four pixels or points at a time, for a mapping that also has a form over four
    // lanes, m4(vx, vy, r², dentro, qx, qy): the same float operations in the same order in
    // each lane, so the points are those of fila() and puntos() to the bit. m4 runs only when
    // some lane lies inside the radius; it writes every lane, and the lanes outside
    // (`dentro` clear) are dropped.
    template <typename M4, typename M>
    void fila4(int y, int x0, int n, float* q, M4 m4, M m) const {
        const float vy = float(y) + 0.5f - cy;
        const __m128 ccx = _mm_set1_ps(cx), ccy = _mm_set1_ps(cy), cr2 = _mm_set1_ps(r2);
        const __m128 cvy = _mm_set1_ps(vy), cvy2 = _mm_set1_ps(vy * vy);
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const __m128i xi = _mm_add_epi32(_mm_set1_epi32(x0 + i), _mm_setr_epi32(0, 1, 2, 3));
            const __m128 vx = _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(xi), _mm_set1_ps(0.5f)), ccx);
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(vx, vx), cvy2);
            const __m128 dentro = _mm_cmplt_ps(d2, cr2);
            __m128 qx = vx, qy = cvy;
            if (_mm_movemask_ps(dentro)) {
                m4(vx, cvy, d2, dentro, qx, qy);
                qx = elegir(dentro, qx, vx);
                qy = elegir(dentro, qy, cvy);
            }
            guardar(q + 2 * i, _mm_add_ps(ccx, qx), _mm_add_ps(ccy, qy));
        }
        fila(y, x0 + i, n - i, q + 2 * i, m);
    }
    template <typename M4, typename M> void puntos4(int n, float* q, M4 m4, M m) const {
        const __m128 ccx = _mm_set1_ps(cx), ccy = _mm_set1_ps(cy), cr2 = _mm_set1_ps(r2);
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const __m128 a = _mm_loadu_ps(q + 2 * i), b = _mm_loadu_ps(q + 2 * i + 4);
            const __m128 xs = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 ys = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 vx = _mm_sub_ps(xs, ccx), vy = _mm_sub_ps(ys, ccy);
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy));
            const __m128 dentro = _mm_cmplt_ps(d2, cr2);
            if (!_mm_movemask_ps(dentro)) continue;
            __m128 qx, qy;
            m4(vx, vy, d2, dentro, qx, qy);
            guardar(q + 2 * i, elegir(dentro, _mm_add_ps(ccx, qx), xs),
                    elegir(dentro, _mm_add_ps(ccy, qy), ys));
        }
        puntos(n - i, q + 2 * i, m);
    }

    // a where m is set, b elsewhere.
    static __m128 elegir(__m128 m, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
    }
    // Four points as (x, y) pairs.
    static void guardar(float* q, __m128 x, __m128 y) {
        _mm_storeu_ps(q, _mm_unpacklo_ps(x, y));
        _mm_storeu_ps(q + 4, _mm_unpackhi_ps(x, y));
    }
#endif
};

// A function of t ∈ [0, 1] sampled at 1024 even steps and read with linear interpolation.
class TablaRadial {
public:
    static constexpr int pasos = 1024;

    template <typename F> explicit TablaRadial(F f) : v_(pasos + 2) {
        for (int i = 0; i <= pasos; ++i)
            v_[std::size_t(i)] = float(f(double(i) / pasos));
        v_[pasos + 1] = v_[pasos];
    }
    float en(float t) const {
        const float u = std::min(std::max(t, 0.0f), 1.0f) * float(pasos);
        const int i = int(u);
        const float f = u - float(i);
        return v_[std::size_t(i)] + (v_[std::size_t(i) + 1] - v_[std::size_t(i)]) * f;
    }
#if defined(__SSE2__)
    // en() of four lanes, the same operations in each (_mm_max_ps(0, t) is std::max(t, 0)
    // and _mm_min_ps(1, u) std::min(u, 1), NaN included).
    __m128 en4(__m128 t) const {
        const __m128 u = _mm_mul_ps(_mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), t)),
                                    _mm_set1_ps(pasos));
        const __m128i i = _mm_cvttps_epi32(u);
        const __m128 f = _mm_sub_ps(u, _mm_cvtepi32_ps(i));
        alignas(16) int32_t k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), i);
        const float* v = v_.data();
        const __m128 a = _mm_setr_ps(v[k[0]], v[k[1]], v[k[2]], v[k[3]]);
        const __m128 b = _mm_setr_ps(v[k[0] + 1], v[k[1] + 1], v[k[2] + 1], v[k[3] + 1]);
        return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), f));
    }
#endif

private:
    std::vector<float> v_;
};

// A radial distortion of centre (cx, cy) and radius r computed while rendering: D gives
// mapeo(), the mapping m of Radial for the rows and points.
template <typename D> class DeformacionRadial : public Deformacion {
public:
    DeformacionRadial(double cx, double cy, double radio) : cx_(cx), cy_(cy), r_(radio) {}

    bool alVuelo() const override { return true; }
    Rectangulo alcance() const override { return {cx_ - r_, cy_ - r_, cx_ + r_, cy_ + r_}; }
    void mapearFila(int y, int x0, int n, float* q) const override {
        const D& d = static_cast<const D&>(*this);
#if defined(__SSE2__)
        if constexpr (requires { d.mapeo4(); }) {
            radial().fila4(y, x0, n, q, d.mapeo4(), d.mapeo());
            return;
        }
#endif
        radial().fila(y, x0, n, q, d.mapeo());
    }
    void mapearPuntos(int n, float* q) const override {
        const D& d = static_cast<const D&>(*this);
#if defined(__SSE2__)
        if constexpr (requires { d.mapeo4(); }) {
            radial().puntos4(n, q, d.mapeo4(), d.mapeo());
            return;
        }
#endif
        radial().puntos(n, q, d.mapeo());
    }

protected:
    double cx_, cy_, r_;

private:
    Radial radial() const {
        return {float(cx_), float(cy_), float(r_ * r_)};
    }
};

// The filter of a radial distortion D(cx, cy, R, v): inputCenter, inputRadius R (default 300;
// at most 0, or not a number, gives the input itself) and the strength v under the key
// (not a number counts as the default; 0 gives the input itself).
template <typename D>
Imagen filtroRadial(const Parametros& p, std::string_view claveValor, double porDefecto) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Vector c = centroDe(p);
    const double r = p.numero(clave::radio, 300);
    double v = p.numero(claveValor, porDefecto);
    if (!std::isfinite(v)) v = porDefecto;
    if (!(r > 0) || !std::isfinite(r) || v == 0) return img;
    return deformar(img, std::make_shared<D>(c.x(), c.y(), r, v));
}

} // namespace tarvela::img
