/*
 * Rasterises filled and stroked shapes into a premultiplied 8-bit image, with edges that fade over
 * one pixel. A shape call turns down an invalid canvas or an empty shape, refreshes the row
 * pointer with escribir(), narrows the rows and columns to those in reach, and turns the distance
 * from pixel centre to edge (for plain rectangles, the overlap) into a coverage. mezclar() then
 * blends the paint at that coverage, while the fully covered runs of a polygon go through
 * mezclarTramo(). Pintura supplies the colour, constant or worked out at the pixel centre.
 * Geometry is y up; pixel() flips the row on access.
 */
#include "video/Lienzo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvela {

using namespace img;

namespace {

ColorRGBA limitado(const ColorRGBA& c) {
    const auto f = [](double v) { return v >= 0 ? std::min(v, 1.0) : 0.0; }; // NaN → 0
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// The length of (x, y) (std::hypot guards against overflow, which canvas distances never
// reach, at many times the cost).
inline double longitud(double x, double y) {
    return std::sqrt(x * x + y * y);
}

float cobertura(double v) {
    return float(std::clamp(v, 0.0, 1.0));
}

// The coverage of a pixel whose centre lies at distance `d` from the middle of a band of
// width w (a stroke): the overlap of a one-pixel box with the band, so that a line thinner
// than a pixel lays down its width, not a pixel's worth.
float coberturaBanda(double d, double w) {
    // Width 3 gives full coverage up to d = 1, one half at d = 1.5 and none from d = 2. Width 0.5
    // peaks at 0.5 on the middle line and ends at d = 0.75.
    return cobertura(std::min(std::min(w, 1.0), (w + 1) / 2 - d));
}

// The factor that makes a disc of radius r lay down its area: the coverage estimated from
// the distance to the edge overshoots by π/12 square pixels (the edge's curvature), which
// matters only for the smallest discs. 1 from a radius of one pixel on.
double factorDisco(double r) {
    if (r >= 1) return 1;
    // The branches meet without a step: both lower formulas give 0.75 at r = 0.5, and this one
    // reaches 1 at r = 1. A change to one of them has to keep these joints, or a slowly growing
    // disc would jump in brightness.
    if (r >= 0.5) return (r * r + (2 * r - 1) / 12) / (r * r + 1.0 / 12);
    return 3 * r * r / ((r + 0.5) * (r + 0.5) * (r + 0.5));
}

// Distance from p to the segment a–b.
double distanciaSegmento(Punto2 p, Punto2 a, Punto2 b) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double l2 = ex * ex + ey * ey;
    // t is the position of the nearest point along the segment, 0 at a and 1 at b. Limiting it to
    // that range makes the distance near the ends a distance to the end point, which is what gives
    // strokes their round caps. A segment without length measures from a.
    double t = l2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return longitud(p.x - (a.x + t * ex), p.y - (a.y + t * ey));
}

struct Tramo {
    double x0, x1;
};

// The part of the row at height yc within distance r of the segment a–b, widened by r: a
// range of x that holds every such point.
bool tramoSegmento(Punto2 a, Punto2 b, double yc, double r, Tramo& t) {
    double t0 = 0, t1 = 1;
    // A horizontal segment would divide by zero below; it is either within reach over its whole
    // length or not at all.
    if (b.y == a.y) {
        if (std::abs(a.y - yc) > r) return false;
    } else {
        // t0 and t1 bound the part of the segment whose height is within r of the row. For (0,
        // 0)–(10, 10), yc = 5 and r = 1 they are 0.4 and 0.6, so x runs from 4 to 6 and the
        // widened range is 3 to 7.
        t0 = (yc - r - a.y) / (b.y - a.y);
        t1 = (yc + r - a.y) / (b.y - a.y);
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0);
        t1 = std::min(t1, 1.0);
        // An empty overlap with the segment ends here, and so does a NaN, because the test is
        // written in the negative.
        if (!(t0 <= t1)) return false;
    }
    const double xa = a.x + t0 * (b.x - a.x), xb = a.x + t1 * (b.x - a.x);
    t = {std::min(xa, xb) - r, std::max(xa, xb) + r};
    return true;
}

} // namespace

Pintura Pintura::solido(const ColorRGBA& c) {
    Pintura p;
    p.stops_[0] = {0, premultiplicado(limitado(c))};
    p.n_ = 1;
    return p;
}

Pintura Pintura::lineal(Punto2 p0, Punto2 p1) {
    Pintura p;
    p.tipo_ = Tipo::lineal;
    p.p0_ = p0;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, l2 = dx * dx + dy * dy;
    // Dividing by the squared length lets en() get the position from a bare dot product: from (0,
    // 0) to (0, 10), d_ is (0, 0.1) and a point at y = 5 lies at 0.5. Equal end points leave d_ at
    // zero, so the whole plane has position 0.
    p.d_ = l2 > 0 ? Punto2{dx / l2, dy / l2} : Punto2{};
    return p;
}

Pintura Pintura::radial(Punto2 centro, double radio) {
    Pintura p;
    p.tipo_ = Tipo::radial;
    p.p0_ = centro;
    // With a radius of zero or less the factor is 0, which puts the whole plane at position 0
    // instead of dividing by zero.
    p.inv_ = radio > 0 ? 1 / radio : 0;
    return p;
}

Pintura& Pintura::parada(double posicion, const ColorRGBA& c) {
    // A stop beyond the capacity of the array is ignored.
    if (n_ < int(stops_.size()))
        stops_[std::size_t(n_++)] = {float(posicion), premultiplicado(limitado(c))};
    return *this;
}

Px Pintura::en(double x, double y) const {
    if (tipo_ == Tipo::solido || n_ <= 1) return n_ ? stops_[0].c : Px{};
    const double t = tipo_ == Tipo::lineal ? (x - p0_.x) * d_.x + (y - p0_.y) * d_.y
                                           : longitud(x - p0_.x, y - p0_.y) * inv_;
    const float f = float(std::clamp(t, 0.0, 1.0));
    if (f <= stops_[0].t) return stops_[0].c;
    // Finds the first stop at or beyond f, which relies on the stops having been added in rising
    // order. Between stops at 0.2 and 0.6, f = 0.3 gives u = 0.25, a quarter of the way to the
    // second colour.
    for (int k = 1; k < n_; ++k) {
        const Parada& a = stops_[std::size_t(k - 1)];
        const Parada& b = stops_[std::size_t(k)];
        if (f <= b.t) {
            const float u = b.t > a.t ? (f - a.t) / (b.t - a.t) : 1.0f;
            return a.c + (b.c - a.c) * u;
        }
    }
    return stops_[std::size_t(n_ - 1)].c;
}

bool Lienzo::crear(int ancho, int alto) {
    // The old canvas is dropped before the checks, so a failed call leaves valido() false and the
    // size 0 × 0.
    imagen_ = QImage();
    filas_ = nullptr;
    ancho_ = alto_ = 0;
    if (ancho <= 0 || alto <= 0) return false;
    imagen_ = QImage(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    if (imagen_.isNull()) return false;
    ancho_ = ancho;
    alto_ = alto;
    // A new QImage holds uninitialised memory. The size has to be stored by now, since limpiar()
    // takes its row count and row length from it.
    limpiar();
    return true;
}

void Lienzo::escribir() {
    // The non-const bits() detaches a shared image, which moves the pixels to new memory. Drawing
    // through a pointer kept from an earlier call could then write into a snapshot, so the drawing
    // methods come here before they touch pixels.
    filas_ = imagen_.bits();
    paso_ = imagen_.bytesPerLine();
}

void Lienzo::limpiar() {
    if (!valido()) return;
    escribir();
    for (int r = 0; r < alto(); ++r)
        std::memset(filas_ + r * paso_, 0, std::size_t(ancho()) * 4);
}

void Lienzo::llenar(const ColorRGBA& c) {
    if (!valido()) return;
    escribir();
    uint8_t v[4];
    // The colour is converted once and copied over the old pixels without blending, so a
    // translucent colour leaves a translucent canvas.
    a8(premultiplicado(limitado(c)), v);
    for (int r = 0; r < alto(); ++r)
        for (int i = 0; i < ancho(); ++i)
            std::memcpy(filas_ + r * paso_ + 4 * i, v, 4);
}

void Lienzo::desvanecer(double a) {
    if (!valido()) return;
    escribir();
    // The kept fraction in units of 1/65536: a = 0.25 gives k = 49152, which turns a component of
    // 200 into 150 and a component of 1 into 0.
    const uint32_t k = uint32_t(std::llround((1 - std::clamp(a, 0.0, 1.0)) * 65536));
    // This return is also needed for the vector code: 65536 does not fit a 16-bit lane and would
    // wrap to 0, clearing the picture instead of keeping it.
    if (k >= 65536) return; // every component keeps all of itself
    const std::size_t n = std::size_t(ancho()) * 4;
    for (int r = 0; r < alto(); ++r) {
        uint8_t* f = filas_ + r * paso_;
        std::size_t i = 0;
#if defined(__SSE2__)
        // Sixteen components at a time: the high half of the 16-bit product is (v·k) >> 16.
        const __m128i kk = _mm_set1_epi16(short(uint16_t(k))), cero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i));
            const __m128i primeros = _mm_mulhi_epu16(_mm_unpacklo_epi8(v, cero), kk);
            const __m128i ultimos = _mm_mulhi_epu16(_mm_unpackhi_epi8(v, cero), kk);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(f + i),
                             _mm_packus_epi16(primeros, ultimos));
        }
#endif
        // Handles the bytes left over at the end of a row, or the whole row without SSE2, with the
        // same product and rounding as the vector loop, so the result does not depend on the path.
        for (; i < n; ++i)
            f[i] = uint8_t((uint32_t(f[i]) * k) >> 16);
    }
}

void Lienzo::filas(double y0, double y1, int& j0, int& j1) const {
    j0 = j1 = 0;
    // Written in the negative so that a NaN bound also yields no rows.
    if (!(y0 <= y1)) return;
    const double h = alto();
    // Picks the rows whose centres lie in [y0, y1]: 1.2 to 3.5 gives j0 = 1 and j1 = 4, the
    // centres 1.5, 2.5 and 3.5. The clamp comes before the conversion because a double outside the
    // range of int has no defined result.
    j0 = int(std::ceil(std::clamp(y0 - 0.5, -1.0, h)));
    j1 = int(std::floor(std::clamp(y1 - 0.5, -1.0, h))) + 1;
    j0 = std::max(j0, 0);
    j1 = std::min(j1, alto());
}

namespace {

// The columns whose centres lie in [x0, x1], within 0 … w.
void columnas(double x0, double x1, int w, int& i0, int& i1) {
    // Works like Lienzo::filas(), turned to x: a half-open range, empty for reversed or NaN
    // bounds, with the clamp ahead of the conversion to int.
    i0 = i1 = 0;
    if (!(x0 <= x1)) return;
    i0 = std::max(int(std::ceil(std::clamp(x0 - 0.5, -1.0, double(w)))), 0);
    i1 = std::min(int(std::floor(std::clamp(x1 - 0.5, -1.0, double(w)))) + 1, w);
}

} // namespace

inline void Lienzo::mezclar(int i, int j, const Pintura& p, float cov) {
    uint8_t* d = pixel(i, j);
    // The paint is premultiplied, so scaling all four components by the coverage scales colour and
    // opacity together. An opaque paint at coverage 0.5 has alpha 0.5 and leaves half of what lies
    // beneath.
    const Px s = (p.esSolida() ? p.color() : p.en(i + 0.5, j + 0.5)) * cov;
    a8(s + desde8(d) * (1.0f - s[canalA]), d);
}

void Lienzo::mezclarTramo(int j, int i0, int i1, const Pintura& p) {
    // A ramp changes from pixel to pixel and has to be evaluated at each centre; a solid paint
    // needs its source and its remaining factor just once for the run.
    if (!p.esSolida()) {
        for (int i = i0; i < i1; ++i)
            mezclar(i, j, p, 1);
        return;
    }
    const Px s = p.color(), k = pxUniforme(1.0f - s[canalA]);
#if defined(__SSE2__)
    // Four pixels at a time in registers, with the conversions of filaDesde8 and filaA8.
    const __m128i cero = _mm_setzero_si128();
    const __m128 inv255 = _mm_set1_ps(1.0f / 255.0f);
    const auto mezcla = [&](__m128i v) {
        return s + Px(_mm_mul_ps(_mm_cvtepi32_ps(v), inv255)) * k;
    };
    // Advances i0 itself, so that the scalar loop below picks up at the first pixel not yet
    // blended, with at most three left.
    for (; i0 + 4 <= i1; i0 += 4) {
        uint8_t* d = pixel(i0, j);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        // The bytes are widened to 16 and then to 32 bits, one register per pixel. The packs below
        // narrow them again in the same order, which puts the pixels back in their places.
        const __m128i lo = _mm_unpacklo_epi8(v, cero), hi = _mm_unpackhi_epi8(v, cero);
        const __m128i a = _mm_packs_epi32(a32(mezcla(_mm_unpacklo_epi16(lo, cero))),
                                          a32(mezcla(_mm_unpackhi_epi16(lo, cero))));
        const __m128i b = _mm_packs_epi32(a32(mezcla(_mm_unpacklo_epi16(hi, cero))),
                                          a32(mezcla(_mm_unpackhi_epi16(hi, cero))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(a, b));
    }
#endif
    // Rows are worked in blocks of 64 pixels so that the buffer can have a fixed size on the
    // stack.
    Px t[64];
    for (int i = i0; i < i1; i += 64) {
        const int n = std::min(64, i1 - i);
        uint8_t* d = pixel(i, j);
        filaDesde8(d, n, t);
        for (int q = 0; q < n; ++q)
            t[q] = s + t[q] * k;
        filaA8(t, n, d);
    }
}

void Lienzo::disco(Punto2 c, double radio, const Pintura& p) {
    if (!valido() || !(radio > 0)) return;
    escribir();
    // R is the distance at which coverage reaches zero. For radius 10 a centre at distance 9.5 is
    // fully covered, one at 10 half and one at 10.5 not at all; escala lowers this for discs of
    // radius below 1.
    const double R = radio + 0.5, escala = factorDisco(radio);
    int j0, j1;
    filas(c.y - R, c.y + R, j0, j1);
    for (int j = j0; j < j1; ++j) {
        const double dy = j + 0.5 - c.y, h2 = R * R - dy * dy;
        // Rounding can make the value slightly negative on the outermost rows, and its square root
        // would be NaN.
        if (h2 < 0) continue;
        const double h = std::sqrt(h2);
        int i0, i1;
        columnas(c.x - h, c.x + h, ancho(), i0, i1);
        for (int i = i0; i < i1; ++i) {
            const float cov = cobertura(R - longitud(i + 0.5 - c.x, dy)) * float(escala);
            if (cov > 0) mezclar(i, j, p, cov);
        }
    }
}

void Lienzo::anillo(Punto2 c, double radio, double ancho, const Pintura& p) {
    if (!valido() || !(ancho > 0) || !(radio + ancho / 2 > 0)) return;
    escribir();
    // The radii between which the stroke can leave coverage: radius 10 and width 4 give 12.5 and
    // 7.5. Ri drops to zero or below when the stroke closes over the centre.
    const double Ro = radio + ancho / 2 + 0.5, Ri = radio - ancho / 2 - 0.5;
    int j0, j1;
    filas(c.y - Ro, c.y + Ro, j0, j1);
    for (int j = j0; j < j1; ++j) {
        const double dy = j + 0.5 - c.y, h2 = Ro * Ro - dy * dy;
        if (h2 < 0) continue;
        const double ho = std::sqrt(h2);
        // A value of −1 marks a row that misses the uncovered hole and is drawn as one span. Other
        // rows get two spans, one on either side, so the empty middle is not visited.
        const double hi = Ri > 0 && std::abs(dy) < Ri ? std::sqrt(Ri * Ri - dy * dy) : -1;
        const auto tramo = [&](double x0, double x1) {
            int i0, i1;
            columnas(x0, x1, this->ancho(), i0, i1);
            for (int i = i0; i < i1; ++i) {
                const float cov =
                    coberturaBanda(std::abs(longitud(i + 0.5 - c.x, dy) - radio), ancho);
                if (cov > 0) mezclar(i, j, p, cov);
            }
        };
        if (hi < 0) {
            tramo(c.x - ho, c.x + ho);
        } else {
            tramo(c.x - ho, c.x - hi);
            tramo(c.x + hi, c.x + ho);
        }
    }
}

void Lienzo::linea(Punto2 a, Punto2 b, double ancho, const Pintura& p) {
    const Punto2 v[2] = {a, b};
    if (!valido() || !(ancho > 0)) return;
    escribir();
    // The same reach at which coberturaBanda() falls to zero, half the width plus half a pixel; a
    // smaller value would cut off the soft edge.
    const double R = ancho / 2 + 0.5;
    int j0, j1;
    filas(std::min(a.y, b.y) - R, std::max(a.y, b.y) + R, j0, j1);
    for (int j = j0; j < j1; ++j) {
        const double yc = j + 0.5;
        Tramo t;
        if (!tramoSegmento(v[0], v[1], yc, R, t)) continue;
        int i0, i1;
        columnas(t.x0, t.x1, this->ancho(), i0, i1);
        for (int i = i0; i < i1; ++i) {
            const float cov = coberturaBanda(distanciaSegmento({i + 0.5, yc}, a, b), ancho);
            if (cov > 0) mezclar(i, j, p, cov);
        }
    }
}

void Lienzo::contorno(std::span<const Punto2> v, double ancho, const Pintura& p) {
    const std::size_t n = v.size();
    if (!valido() || n < 2 || !(ancho > 0)) return;
    escribir();
    // Half the width plus the half pixel over which the edge fades.
    const double R = ancho / 2 + 0.5;
    double y0 = v[0].y, y1 = v[0].y;
    for (const Punto2& q : v) {
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    int j0, j1;
    filas(y0 - R, y1 + R, j0, j1);
    // The columns of a row within reach of side k (from vertex k to the next).
    struct Columnas {
        int i0, i1;
        std::size_t k;
    };
    std::vector<Columnas> tramos;
    for (int j = j0; j < j1; ++j) {
        const double yc = j + 0.5;
        tramos.clear();
        for (std::size_t k = 0; k < n; ++k) {
            Tramo t;
            // The index wraps, so the last vertex is joined to the first and the outline closes.
            if (!tramoSegmento(v[k], v[(k + 1) % n], yc, R, t)) continue;
            int i0, i1;
            columnas(t.x0, t.x1, this->ancho(), i0, i1);
            if (i0 < i1) tramos.push_back({i0, i1, k});
        }
        // The order by start is what makes `hecho` work: all columns of these ranges below it are
        // done. With ranges 2–6 and 4–9 (ends excluded) the first blends 2 to 5 and the second
        // goes on from 6, so a translucent paint does not darken at the joins.
        std::sort(tramos.begin(), tramos.end(),
                  [](const Columnas& x, const Columnas& y) { return x.i0 < y.i0; });
        // Each pixel once, even where the ranges of two sides overlap. A side whose range
        // misses the pixel lies farther than the stroke reaches, so only the sides whose
        // ranges hold it decide its distance.
        int hecho = 0;
        for (const Columnas& t : tramos) {
            for (int i = std::max(t.i0, hecho); i < t.i1; ++i) {
                double d = HUGE_VAL;
                for (const Columnas& o : tramos)
                    if (i >= o.i0 && i < o.i1)
                        d = std::min(d, distanciaSegmento({i + 0.5, yc}, v[o.k], v[(o.k + 1) % n]));
                const float cov = coberturaBanda(d, ancho);
                if (cov > 0) mezclar(i, j, p, cov);
            }
            hecho = std::max(hecho, t.i1);
        }
    }
}

void Lienzo::poligono(std::span<const Punto2> v, const Pintura& p) {
    const std::size_t n = v.size();
    if (!valido() || n < 3) return;
    double area = 0, y0 = v[0].y, y1 = v[0].y;
    for (std::size_t k = 0; k < n; ++k) {
        const Punto2 a = v[k], b = v[(k + 1) % n];
        // Adds up twice the signed area, positive for a counter-clockwise winding with y up. Only
        // its sign and whether it is practically zero matter below.
        area += a.x * b.y - b.x * a.y;
        y0 = std::min(y0, a.y);
        y1 = std::max(y1, a.y);
    }
    if (!(std::abs(area) > 1e-9)) return;
    escribir();
    // Inward unit normals: d_k(p) = n_k·(p − v_k) is the signed distance inside side k.
    struct Lado {
        double nx, ny, c; // d = nx·x + ny·y + c
    };
    std::vector<Lado> lados;
    // Turns the normals inward for both windings. In a counter-clockwise square the bottom side
    // points along +x and its normal is (0, 1), up into the shape.
    const double signo = area > 0 ? 1 : -1;
    for (std::size_t k = 0; k < n; ++k) {
        const Punto2 a = v[k], b = v[(k + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y, l = longitud(ex, ey);
        // A repeated vertex makes a side without direction, which would divide by zero.
        if (!(l > 0)) continue;
        const double nx = -ey / l * signo, ny = ex / l * signo;
        lados.push_back({nx, ny, -(nx * a.x + ny * a.y)});
    }
    int j0, j1;
    filas(y0 - 0.5, y1 + 0.5, j0, j1);
    for (int j = j0; j < j1; ++j) {
        const double yc = j + 0.5;
        // The x where every side's distance is at least −½ (some coverage) and at least ½
        // (full coverage).
        const auto tramo = [&](double minimo, int& i0, int& i1) {
            double lo = -1, hi = ancho() + 1;
            for (const Lado& s : lados) {
                // A side leaning one way bounds x from the left, one leaning the other way from
                // the right. A horizontal side does not depend on x: it either admits the row or
                // empties it by putting hi below lo, and later sides can just narrow the range
                // further.
                const double resto = minimo - s.ny * yc - s.c; // nx·x ≥ resto
                if (s.nx > 1e-12)
                    lo = std::max(lo, resto / s.nx);
                else if (s.nx < -1e-12)
                    hi = std::min(hi, resto / s.nx);
                else if (resto > 0)
                    hi = lo - 1;
            }
            columnas(lo, hi, ancho(), i0, i1);
        };
        int i0, i1, lleno0, lleno1;
        // With vertical sides at x = 2 and x = 6, a row well inside gets columns 1 to 6 from the
        // first call and the full columns 2 to 5 from the second.
        tramo(-0.5, i0, i1);
        tramo(0.5, lleno0, lleno1);
        if (lleno0 < lleno1) {
            // Keeps the full run within the outer one despite rounding. The loop below skips the
            // run when it meets lleno0; if it started beyond that column, it would blend those
            // pixels a second time.
            lleno0 = std::max(lleno0, i0);
            lleno1 = std::min(lleno1, i1);
        }
        if (lleno0 < lleno1) mezclarTramo(j, lleno0, lleno1, p);
        for (int i = i0; i < i1; ++i) {
            if (i == lleno0 && lleno0 < lleno1) {
                // Lands on the last pixel of the full run, and the loop's own increment then steps
                // past it.
                i = lleno1 - 1;
                continue;
            }
            // The smallest distance over the sides is the distance inside the whole shape, which
            // holds for convex polygons alone.
            double d = 1e300;
            for (const Lado& s : lados)
                d = std::min(d, s.nx * (i + 0.5) + s.ny * yc + s.c);
            const float cov = cobertura(d + 0.5);
            if (cov > 0) mezclar(i, j, p, cov);
        }
    }
}

void Lienzo::rectangulo(double x, double y, double w, double h, const Pintura& p) {
    if (!valido()) return;
    double x0 = x, x1 = x + w, y0 = y, y1 = y + h;
    // A negative width or height describes the same rectangle from the opposite corner.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (!(x1 > x0 && y1 > y0)) return;
    escribir();
    const auto parte = [](int k, double a, double b) {
        // The length of pixel k that lies within [a, b]: for 1.25 to 3, pixel 1 gets 0.75 and
        // pixel 2 gets 1. The product of the two axes is the covered area.
        return std::clamp(std::min(k + 1.0, b) - std::max(double(k), a), 0.0, 1.0);
    };
    const int j0 = std::max(0, int(std::floor(std::max(y0, -1.0)))),
              j1 = std::min(alto(), int(std::ceil(std::min(y1, alto() + 1.0))));
    const int i0 = std::max(0, int(std::floor(std::max(x0, -1.0)))),
              i1 = std::min(ancho(), int(std::ceil(std::min(x1, ancho() + 1.0))));
    for (int j = j0; j < j1; ++j) {
        const double cy = parte(j, y0, y1);
        for (int i = i0; i < i1; ++i) {
            const float cov = float(cy * parte(i, x0, x1));
            if (cov > 0) mezclar(i, j, p, cov);
        }
    }
}

void Lienzo::rectanguloRedondeado(double x, double y, double w, double h, double radio,
                                  const Pintura& p) {
    if (!valido() || !(w > 0 && h > 0)) return;
    escribir();
    const double bx = w / 2, by = h / 2, cx = x + bx, cy = y + by;
    // Limited to half the shorter side, where the ends become semicircles; a negative radius gives
    // square corners.
    const double r = std::clamp(radio, 0.0, std::min(bx, by));
    int j0, j1, i0, i1;
    filas(y - 0.5, y + h + 0.5, j0, j1);
    columnas(x - 0.5, x + w + 0.5, ancho(), i0, i1);
    for (int j = j0; j < j1; ++j) {
        const double qy = std::abs(j + 0.5 - cy) - by + r;
        for (int i = i0; i < i1; ++i) {
            const double qx = std::abs(i + 0.5 - cx) - bx + r;
            // The signed distance to the outline, negative inside. qx and qy are measured from the
            // centre of the nearest corner circle: the first term acts outside it, the second
            // within. With half sides of 10 and r = 4, the middle of the right edge gives 4 + 0 −
            // 4 = 0, hence half coverage, and the centre gives 0 − 6 − 4 = −10.
            const double sd = longitud(std::max(qx, 0.0), std::max(qy, 0.0)) +
                              std::min(std::max(qx, qy), 0.0) - r;
            const float cov = cobertura(0.5 - sd);
            if (cov > 0) mezclar(i, j, p, cov);
        }
    }
}

} // namespace tarvela
