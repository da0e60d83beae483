#include "video/imagen/Muestreo.h"

#include <algorithm>
#include <cmath>

namespace tarvela::img {

Fuente fuenteDe(Preparacion& p, const Evaluador& e) {
    Fuente f;
    if (e.roi.vacia()) return f;
    if (e.puntual()) {
        f.puntual = &e;
        return f;
    }
    Caja borde;
    if (const Evaluador* s = e.sujeta(&borde)) {
        const Raster& r = p.materializar(*s);
        f.valida = borde.interseccion(s->roi).interseccion(r.caja);
        if (!r.datos || f.valida.vacia()) return {};
        f.r = &r;
        f.sujetar = true;
        return f;
    }
    const Raster& r = p.materializar(e);
    if (!r.datos) return f;
    f.r = &r;
    f.valida = e.roi.interseccion(r.caja);
    return f;
}

namespace {

// Samples k of [a, z] of a line over an 8-bit raster, every 2 × 2 footprint inside c:
// positions stepped in 32.32 fixed point of subpixels (an error below 2⁻²⁰ subpixel over any
// row), a few integer operations per sample. False, writing nothing, when the stepped
// positions of the ends are not both inside (then the caller samples them one by one).
bool tramoInterior(const Raster& r, const Caja& c, int a, int z, double x, double y, double dx,
                   double dy, Px* out) {
    constexpr double escala = 4294967296.0 * pasosSubpixel;
    const double xa = x + a * dx, ya = y + a * dy;
    constexpr double lejos = double(1 << 22); // keeps the fixed-point positions in 64 bits
    if (!(std::abs(xa) < lejos && std::abs(ya) < lejos && std::abs(dx) < lejos &&
          std::abs(dy) < lejos))
        return false;
    int64_t u = int64_t(std::floor(((xa - 0.5) * pasosSubpixel + 0.5) * 4294967296.0));
    int64_t v = int64_t(std::floor(((ya - 0.5) * pasosSubpixel + 0.5) * 4294967296.0));
    const int64_t du = std::llround(dx * escala), dv = std::llround(dy * escala);
    const auto dentro = [&](int64_t fu, int64_t fv) {
        const int i = int((fu >> 32) >> 8), j = int((fv >> 32) >> 8);
        return i >= c.x0 && i + 1 < c.x1 && j >= c.y0 && j + 1 < c.y1;
    };
    if (!dentro(u, v) || !dentro(u + (z - a) * du, v + (z - a) * dv)) return false;
    const uint8_t* base =
        r.datos + std::ptrdiff_t(r.caja.y1 - 1) * r.paso - 4 * std::ptrdiff_t(r.caja.x0);
    for (int k = a; k <= z; ++k, u += du, v += dv) {
        const int64_t su = u >> 32, sv = v >> 32;
        const uint8_t* p = base - std::ptrdiff_t(sv >> 8) * r.paso + 4 * std::ptrdiff_t(su >> 8);
        out[k] =
            detalle::interior8(p, r.paso, int(su & 255), float(sv & 255) * (1.0f / pasosSubpixel));
    }
    return true;
}

// Narrows [ka, kz] to the k whose position p0 + k·dp lies in [lo, hi).
void acotar(double p0, double dp, double lo, double hi, double& ka, double& kz) {
    if (dp == 0) {
        if (!(p0 >= lo && p0 < hi)) kz = -1;
        return;
    }
    double k1 = (lo - p0) / dp, k2 = (hi - p0) / dp;
    if (dp < 0) std::swap(k1, k2);
    ka = std::max(ka, k1);
    kz = std::min(kz, k2);
}

} // namespace

void muestrearLinea(const Fuente& f, int n, double x, double y, double dx, double dy, Px* out) {
    if (f.puntual) {
        f.puntual->linea(n, x, y, dx, dy, out);
        return;
    }
    if (!f.r || n <= 0) {
        std::fill(out, out + n, Px{});
        return;
    }
    int a = 0, z = -1;
    if (!f.r->flotante) {
        // The samples whose 2 × 2 footprint lies inside form one run (the positions are
        // linear in k); it is found in real numbers and kept one sample away from its ends.
        const Caja& c = f.valida;
        double ka = 0, kz = n - 1;
        acotar(x - 0.5, dx, c.x0, c.x1 - 1, ka, kz);
        acotar(y - 0.5, dy, c.y0, c.y1 - 1, ka, kz);
        if (kz >= ka) {
            a = std::max(0, int(std::ceil(ka)) + 1);
            z = std::min(n - 1, int(std::floor(kz)) - 1);
        }
        if (a > z || !tramoInterior(*f.r, c, a, z, x, y, dx, dy, out)) {
            a = 0;
            z = -1;
        }
    }
    for (int k = 0; k < a; ++k)
        out[k] = bilineal(f, x + k * dx, y + k * dy);
    for (int k = std::max(a, z + 1); k < n; ++k)
        out[k] = bilineal(f, x + k * dx, y + k * dy);
}

namespace {

// One point of muestrearPuntos() from its four neighbours and weights (see vecinos()).
inline Px puntoEn(const Fuente& f, const uint8_t* base, std::ptrdiff_t paso, int i, int j, int wx,
                  float fy) {
    const Caja& c = f.valida;
    if (i >= c.x0 && i + 1 < c.x1 && j >= c.y0 && j + 1 < c.y1)
        return detalle::interior8(base - std::ptrdiff_t(j) * paso + 4 * std::ptrdiff_t(i), paso, wx,
                                  fy);
    return detalle::mezclar(f.pixel(i, j), f.pixel(i + 1, j), f.pixel(i, j + 1),
                            f.pixel(i + 1, j + 1), wx, fy);
}

// The point's own path: any coordinate, non-finite ones transparent.
inline Px puntoSuelto(const Fuente& f, const uint8_t* base, std::ptrdiff_t paso, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return Px{};
    const detalle::Vecinos v = detalle::vecinos(x, y);
    return puntoEn(f, base, paso, v.i, v.j, v.wx, v.fy);
}

#if defined(__SSE2__)
// interior8() with its weights ready: w holds the pairs (256 − wx, wx), fy is in every lane.
// Each row's two pixels are interleaved channel by channel and multiplied and summed in
// pairs: the same integers, then the same float operations.
inline Px interior8Pesos(const uint8_t* p, std::ptrdiff_t paso, __m128i w, __m128 fy) {
    const __m128i x =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p - paso)));
    const __m128i s = _mm_srli_epi64(x, 32);
    // B0 B1 G0 G1 R0 R1 A0 A1 of row j, then of row j + 1.
    const __m128i pares = _mm_unpacklo_epi64(_mm_unpacklo_epi8(x, s), _mm_unpackhi_epi8(x, s));
    const __m128i z = _mm_setzero_si128();
    const __m128 abajo = _mm_cvtepi32_ps(_mm_madd_epi16(_mm_unpacklo_epi8(pares, z), w));
    const __m128 arriba = _mm_cvtepi32_ps(_mm_madd_epi16(_mm_unpackhi_epi8(pares, z), w));
    const __m128 v = _mm_add_ps(abajo, _mm_mul_ps(_mm_sub_ps(arriba, abajo), fy));
    return Px(_mm_mul_ps(v, _mm_set1_ps(1.0f / (255.0f * pasosSubpixel))));
}

// ⌊(c − ½)·256 + ½⌋ of four coordinates below 2¹³ in magnitude, as vecinos() computes it in
// double: (c − ½)·256 is exact in float there, and the half is added after taking the floor
// (the floor, then one more when the fraction reaches ½), so no rounding enters.
inline __m128i subpixeles4(__m128 c) {
    const __m128 a = _mm_mul_ps(_mm_sub_ps(c, _mm_set1_ps(0.5f)), _mm_set1_ps(pasosSubpixel));
    __m128i t = _mm_cvttps_epi32(a);
    t = _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), a))); // floor
    const __m128 resto = _mm_sub_ps(a, _mm_cvtepi32_ps(t));
    return _mm_sub_epi32(t, _mm_castps_si128(_mm_cmpge_ps(resto, _mm_set1_ps(0.5f))));
}
#endif

} // namespace

void muestrearPuntos(const Fuente& f, int n, const float* q, Px* out) {
    const Raster* r = f.r;
    if (!r || r->flotante || f.puntual) {
        for (int k = 0; k < n; ++k) {
            const float x = q[2 * k], y = q[2 * k + 1];
            out[k] = std::isfinite(x) && std::isfinite(y) ? bilineal(f, x, y) : Px{};
        }
        return;
    }
    const uint8_t* base =
        r->datos + std::ptrdiff_t(r->caja.y1 - 1) * r->paso - 4 * std::ptrdiff_t(r->caja.x0);
    int k = 0;
#if defined(__SSE2__)
    const __m128 limite = _mm_set1_ps(8192.0f);
    const __m128 sinSigno = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // The positions, weights and inside tests of a batch of points first, four at a time,
    // then their samples.
    constexpr int lote = 64;
    alignas(16) int32_t su[lote], sv[lote], pesos[lote];
    alignas(16) float fys[lote];
    enum : uint8_t { suelto, cerca, dentro };
    uint8_t grupo[lote / 4];
    const std::ptrdiff_t paso = r->paso;
    const Caja& c = f.valida;
    // Footprints inside: x0 ≤ i < x1 − 1 and y0 ≤ j < y1 − 1.
    const __m128i x0 = _mm_set1_epi32(c.x0 - 1), x1 = _mm_set1_epi32(c.x1 - 1);
    const __m128i y0 = _mm_set1_epi32(c.y0 - 1), y1 = _mm_set1_epi32(c.y1 - 1);
    while (k + 4 <= n) {
        const int m = std::min(lote, (n - k) & ~3);
        for (int g = 0; g < m; g += 4) {
            const float* p = q + 2 * (k + g);
            const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
            const __m128 xs = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 ys = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
            // Finite and near: |c| < 2¹³ (a NaN fails the comparison).
            const __m128 finitos = _mm_and_ps(_mm_cmplt_ps(_mm_and_ps(xs, sinSigno), limite),
                                              _mm_cmplt_ps(_mm_and_ps(ys, sinSigno), limite));
            const __m128i u = subpixeles4(xs), v = subpixeles4(ys);
            const __m128i i = _mm_srai_epi32(u, 8), j = _mm_srai_epi32(v, 8);
            const __m128i en =
                _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(i, x0), _mm_cmplt_epi32(i, x1)),
                              _mm_and_si128(_mm_cmpgt_epi32(j, y0), _mm_cmplt_epi32(j, y1)));
            grupo[g / 4] = _mm_movemask_ps(finitos) != 15                ? suelto
                           : _mm_movemask_ps(_mm_castsi128_ps(en)) != 15 ? cerca
                                                                         : dentro;
            const __m128i wx = _mm_and_si128(u, _mm_set1_epi32(255));
            _mm_store_si128(reinterpret_cast<__m128i*>(su + g), u);
            _mm_store_si128(reinterpret_cast<__m128i*>(sv + g), v);
            _mm_store_si128(
                reinterpret_cast<__m128i*>(pesos + g),
                _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(_mm_set1_epi32(256), wx)));
            _mm_store_ps(fys + g, _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(v, _mm_set1_epi32(255))),
                                             _mm_set1_ps(1.0f / pasosSubpixel)));
        }
        for (int g = 0; g < m; ++g) {
            const int i = su[g] >> 8, j = sv[g] >> 8;
            switch (grupo[g / 4]) {
            case dentro:
                out[k + g] = interior8Pesos(base - std::ptrdiff_t(j) * paso + 4 * std::ptrdiff_t(i),
                                            paso, _mm_set1_epi32(pesos[g]), _mm_set1_ps(fys[g]));
                break;
            case cerca:
                out[k + g] = puntoEn(f, base, paso, i, j, su[g] & 255, fys[g]);
                break;
            default:
                out[k + g] = puntoSuelto(f, base, paso, q[2 * (k + g)], q[2 * (k + g) + 1]);
            }
        }
        k += m;
    }
#endif
    for (; k < n; ++k)
        out[k] = puntoSuelto(f, base, r->paso, q[2 * k], q[2 * k + 1]);
}

void muestrearPuntosDobles(const Fuente& f, int n, const double* x, const double* y, Px* out) {
    const Raster* r = f.r;
    int k = 0;
    if (r && !r->flotante && !f.puntual) {
        const uint8_t* base =
            r->datos + std::ptrdiff_t(r->caja.y1 - 1) * r->paso - 4 * std::ptrdiff_t(r->caja.x0);
#if defined(__SSE2__)
        // enSubpixeles() of two coordinates: the same double operations, and for |u| < 2³⁰
        // (a NaN fails) the sum u + 2⁴⁰ less 2⁴⁰ is exact, so its floor is what the integer
        // conversion of the sum gives.
        const __m128d limite = _mm_set1_pd(double(1 << 30));
        const __m128d sinSigno = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
        const __m128d desvio = _mm_set1_pd(double(int64_t(1) << 40));
        const auto subpixeles2 = [&](__m128d u) {
            const __m128d d = _mm_sub_pd(_mm_add_pd(u, desvio), desvio);
            const __m128i t = _mm_cvttpd_epi32(d);
            const __m128i mas = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(t), d));
            return _mm_add_epi32(t, _mm_shuffle_epi32(mas, _MM_SHUFFLE(3, 3, 2, 0)));
        };
        for (; k + 2 <= n; k += 2) {
            const __m128d c = _mm_set1_pd(0.5), e = _mm_set1_pd(double(pasosSubpixel));
            const __m128d u = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(x + k), c), e), c);
            const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(y + k), c), e), c);
            const __m128d cerca = _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(u, sinSigno), limite),
                                             _mm_cmplt_pd(_mm_and_pd(v, sinSigno), limite));
            if (_mm_movemask_pd(cerca) != 3) {
                out[k] = bilineal(f, x[k], y[k]);
                out[k + 1] = bilineal(f, x[k + 1], y[k + 1]);
                continue;
            }
            alignas(16) int32_t su[4], sv[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(su), subpixeles2(u));
            _mm_store_si128(reinterpret_cast<__m128i*>(sv), subpixeles2(v));
            for (int m = 0; m < 2; ++m)
                out[k + m] = puntoEn(f, base, r->paso, su[m] >> 8, sv[m] >> 8, su[m] & 255,
                                     float(sv[m] & 255) * (1.0f / pasosSubpixel));
        }
#else
        (void)base;
#endif
    }
    for (; k < n; ++k)
        out[k] = bilineal(f, x[k], y[k]);
}

void filaDeFuente(const Fuente& f, int j, int ia, int n, Px* out) {
    const Caja& c = f.valida;
    if (f.sujetar) j = std::clamp(j, c.y0, c.y1 - 1);
    if (j < c.y0 || j >= c.y1) {
        std::fill(out, out + n, Px{});
        return;
    }
    // Left of a the row's left edge, from z on its right edge (either may take the whole
    // run when it lies beside the box).
    const int a = std::clamp(c.x0, ia, ia + n), z = std::clamp(c.x1, a, ia + n);
    if (a < z) f.r->leer(j, a, z - a, out + (a - ia));
    const Px izquierda = f.sujetar ? f.r->pixel(c.x0, j) : Px{};
    const Px derecha = f.sujetar ? f.r->pixel(c.x1 - 1, j) : Px{};
    std::fill(out, out + (a - ia), izquierda);
    std::fill(out + (z - ia), out + n, derecha);
}

void muestrearFilaEjes(const Fuente& f, Hilo& h, int n, double x, double dx, double y, Px* out) {
    constexpr double lejos = double(1 << 22); // keeps the fixed-point positions in 64 bits
    if (f.puntual || !f.r || n <= 0 || !(std::abs(x) < lejos && std::abs(dx) < lejos) ||
        !(std::abs(x + n * dx) < lejos)) {
        muestrearLinea(f, n, x, y, dx, 0, out);
        return;
    }
    const int64_t v = detalle::enSubpixeles(y);
    const int j = int(v >> 8);
    const float fy = float(v & 255) * (1.0f / pasosSubpixel);
    constexpr double escala = 4294967296.0 * pasosSubpixel;
    int64_t u = int64_t(std::floor(((x - 0.5) * pasosSubpixel + 0.5) * 4294967296.0));
    const int64_t du = std::llround(dx * escala);
    const int64_t s0 = u >> 32, s1 = (u + (n - 1) * du) >> 32;
    const int ia = int(std::min(s0, s1) >> 8), iz = int(std::max(s0, s1) >> 8) + 1;
    const int m = iz - ia + 1;
    if (m > 2 * n + 64) { // a strong reduction: reading every source column would cost more
        muestrearLinea(f, n, x, y, dx, 0, out);
        return;
    }

    Ambito ambito(h);
    Px* fila = h.tomar(m);
    Px* otra = h.tomar(m);
    filaDeFuente(f, j, ia, m, fila);
    filaDeFuente(f, j + 1, ia, m, otra);
    for (int i = 0; i < m; ++i)
        fila[i] += (otra[i] - fila[i]) * fy;
    const Px* t = fila - ia;
    for (int k = 0; k < n; ++k, u += du) {
        const int64_t su = u >> 32;
        const int i = int(su >> 8);
        const float fx = float(su & 255) * (1.0f / pasosSubpixel);
        out[k] = t[i] + (t[i + 1] - t[i]) * fx;
    }
}

} // namespace tarvela::img
