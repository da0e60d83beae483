#pragma once

// Any thread: reads a raster that nobody writes during the render.

#include "video/imagen/Nodo.h"

namespace tarvela::img {

// Where a transform or a deformation takes its samples: a raster with the box of its valid
// pixels; outside that box the source is transparent, or, for a clamp to extent, repeats
// its edge pixels. A generator (puntual evaluator) is evaluated at the point instead.
struct Fuente {
    const Raster* r = nullptr;
    Caja valida;
    bool sujetar = false;
    const Evaluador* puntual = nullptr;

    bool operator==(const Fuente&) const = default;

    Px pixel(int x, int y) const {
        if (sujetar) {
            x = std::clamp(x, valida.x0, valida.x1 - 1);
            y = std::clamp(y, valida.y0, valida.y1 - 1);
        } else if (!valida.contiene(x, y)) {
            return Px{};
        }
        return r->pixel(x, y);
    }
};

// The source of the samples of evaluator e: its raster (materialised when needed), the
// raster it clamps, or e itself when it is a generator. An empty source when e's roi is
// empty.
Fuente fuenteDe(Preparacion& p, const Evaluador& e);

// Bilinear sampling resolves positions to 1/256 of a pixel (as texture units do), so that
// 8-bit sources interpolate along rows in exact integer arithmetic.
inline constexpr float pasosSubpixel = 256.0f;

namespace detalle {

// A plane coordinate as a pixel index in 1/256 steps: ⌊(x − ½)·256 + ½⌋, so the index is
// the value >> 8 and the weight of the next pixel its low 8 bits. Kept within ±limite pixels;
// NaN counts as −limite.
inline int64_t enSubpixeles(double x) {
    constexpr double lim = double(Caja::limite) * pasosSubpixel;
    constexpr double desvio = double(int64_t(1) << 40); // makes truncation a floor
    double u = (x - 0.5) * pasosSubpixel + 0.5;
    if (!(u > -lim)) u = -lim;
    if (u > lim) u = lim;
    return int64_t(u + desvio) - (int64_t(1) << 40);
}

// The four pixels around a point: columns i, i + 1 and rows j, j + 1 with the weights of
// the second of each pair.
struct Vecinos {
    int i, j;
    int wx;   // 0 … 255, in 1/256
    float fy; // 0 … 255/256
};

inline Vecinos vecinos(double x, double y) {
    const int64_t u = enSubpixeles(x), v = enSubpixeles(y);
    return {int(u >> 8), int(v >> 8), int(u & 255), float(v & 255) * (1.0f / pasosSubpixel)};
}

inline Px mezclar(const Px& p00, const Px& p10, const Px& p01, const Px& p11, int wx, float fy) {
    const float fx = float(wx) * (1.0f / pasosSubpixel);
    const Px abajo = p00 + (p10 - p00) * fx;
    const Px arriba = p01 + (p11 - p01) * fx;
    return abajo + (arriba - abajo) * fy;
}

// Inside an 8-bit raster, from the address p of pixel (i, j) (row j + 1 lies `paso` bytes
// before it): each row interpolated exactly in 16-bit integers (values × 256), then the two
// rows in float.
inline Px interior8(const uint8_t* p, std::ptrdiff_t paso, int wx, float fy) {
#if defined(__SSE2__)
    const __m128i z = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), z);
    const __m128i b =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p - paso)), z);
    const __m128i w1 = _mm_set1_epi16(short(wx));
    const __m128i w = _mm_unpacklo_epi64(_mm_sub_epi16(_mm_set1_epi16(256), w1), w1);
    __m128i pa = _mm_mullo_epi16(a, w), pb = _mm_mullo_epi16(b, w);
    pa = _mm_add_epi16(pa, _mm_srli_si128(pa, 8));
    pb = _mm_add_epi16(pb, _mm_srli_si128(pb, 8));
    const __m128 abajo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(pa, z));
    const __m128 arriba = _mm_cvtepi32_ps(_mm_unpacklo_epi16(pb, z));
    const __m128 v = _mm_add_ps(abajo, _mm_mul_ps(_mm_sub_ps(arriba, abajo), _mm_set1_ps(fy)));
    return Px(_mm_mul_ps(v, _mm_set1_ps(1.0f / (255.0f * pasosSubpixel))));
#else
    return mezclar(desde8(p), desde8(p + 4), desde8(p - paso), desde8(p - paso + 4), wx, fy);
#endif
}

} // namespace detalle

// Bilinear sample at point (x, y) of the plane; pixel centres sit at +½.
inline Px bilineal(const Fuente& f, double x, double y) {
    if (f.puntual) return f.puntual->punto(x, y);
    if (!f.r) return Px{};
    const detalle::Vecinos n = detalle::vecinos(x, y);
    const Caja& c = f.valida;
    if (n.i >= c.x0 && n.i + 1 < c.x1 && n.j >= c.y0 && n.j + 1 < c.y1) {
        if (!f.r->flotante)
            return detalle::interior8(f.r->bytesFila(n.j) + 4 * std::ptrdiff_t(n.i - f.r->caja.x0),
                                      f.r->paso, n.wx, n.fy);
        return detalle::mezclar(f.r->pixel(n.i, n.j), f.r->pixel(n.i + 1, n.j),
                                f.r->pixel(n.i, n.j + 1), f.r->pixel(n.i + 1, n.j + 1), n.wx, n.fy);
    }
    return detalle::mezclar(f.pixel(n.i, n.j), f.pixel(n.i + 1, n.j), f.pixel(n.i, n.j + 1),
                            f.pixel(n.i + 1, n.j + 1), n.wx, n.fy);
}

// n bilinear samples along a line: sample k at (x + k·dx, y + k·dy). When the whole line
// lies inside an 8-bit source's pixels (its ends do, the rest follows) the positions are
// stepped in fixed point and read without checks; otherwise each is bilineal().
void muestrearLinea(const Fuente& f, int n, double x, double y, double dx, double dy, Px* out);

// n bilinear samples along a horizontal line (y fixed): sample k at (x + k·dx, y). The two
// source rows around y are blended once over the columns the line needs, then each sample
// interpolates along that blended row: the path of scalings and shifts without rotation.
void muestrearFilaEjes(const Fuente& f, Hilo& h, int n, double x, double dx, double y, Px* out);

// Pixels ia … ia + n − 1 of row j of the source, with its addressing (transparent outside,
// or the edge repeated for a clamp).
void filaDeFuente(const Fuente& f, int j, int ia, int n, Px* out);

// n bilinear samples at the points q (x, y pairs); a non-finite point gives transparency.
void muestrearPuntos(const Fuente& f, int n, const float* q, Px* out);

// n bilinear samples at the points (x[k], y[k]) in double precision: each bilineal(f, x[k],
// y[k]) to the bit, their positions resolved two at a time.
void muestrearPuntosDobles(const Fuente& f, int n, const double* x, const double* y, Px* out);

// The pixel containing point (x, y).
inline Px cercano(const Fuente& f, double x, double y) {
    if (f.puntual) return f.puntual->punto(std::floor(x) + 0.5, std::floor(y) + 0.5);
    if (!f.r) return Px{};
    return f.pixel(suelo(x), suelo(y));
}

} // namespace tarvela::img
