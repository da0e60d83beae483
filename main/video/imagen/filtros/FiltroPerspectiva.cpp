// CIPerspectiveTransform: the input's extent moved onto a quadrilateral (a projective map).
//
// inputImage (required, finite extent), inputTopLeft (default (118, 484)), inputTopRight
// (646, 507), inputBottomRight (548, 140), inputBottomLeft (155, 153). The corners of the
// extent (ex, ey, ew, eh) go to the four points: in unit-square coordinates (u, v),
// (0, 0) → bottom left (x0, y0), (1, 0) → bottom right (x1, y1), (1, 1) → top right (x2, y2),
// (0, 1) → top left (x3, y3), through the square-to-quad homography
//   x = (a·u + b·v + x0)/(g·u + h·v + 1),  y = (d·u + e·v + y0)/(g·u + h·v + 1)
// with Σx = x0 − x1 + x2 − x3 (Σy alike), Δx1 = x1 − x2, Δx2 = x3 − x2 (Δy alike),
// D = Δx1·Δy2 − Δx2·Δy1, g = (Σx·Δy2 − Δx2·Σy)/D, h = (Δx1·Σy − Σx·Δy1)/D,
// a = x1 − x0 + g·x1, b = x3 − x0 + h·x3, d = y1 − y0 + g·y1, e = y3 − y0 + h·y3
// (g = h = 0 for a parallelogram). Each output point takes the input at
// (ex + u·ew, ey + v·eh), its (u, v) found with the adjugate of the 3 × 3 matrix; points
// whose (u, v) lie more than one input pixel outside the unit square, or behind the
// horizon, are transparent. Sampling is bilinear, so the edges fade against the input's own
// transparency over about a pixel. Extent: the bounding box of the four points. A
// degenerate quadrilateral (no area) or an infinite input gives the empty image.
//
// The homography is evaluated afresh at every pixel (three dot products and a division): that
// costs less than reading a stored map of sample points, so nothing is kept between frames,
// and a cube that turns with the crossfader costs no more than one standing still. Along a
// row the tests that decide whether a point shows anything are linear in x, so each row is
// first narrowed to the run of pixels that can pass them (with a margin for rounding); the
// run is then mapped two pixels at a time and sampled straight from an 8-bit input, each
// point resolved to its 1/256 steps as bilineal() resolves a lone point, so the pixels are
// those of mapping and sampling point by point.

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"

#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace tarvela {

using namespace img;

namespace {

struct Punto {
    double x, y;
};

class Perspectiva {
public:
    // False when the quadrilateral has no area.
    bool preparar(const Rectangulo& e, const std::array<Punto, 4>& p) {
        e_ = e;
        p_ = p;
        const auto [x0, y0] = p[0];
        const auto [x1, y1] = p[1];
        const auto [x2, y2] = p[2];
        const auto [x3, y3] = p[3];
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        double g = 0, h = 0;
        if (sx != 0 || sy != 0) {
            const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
            const double den = dx1 * dy2 - dx2 * dy1;
            if (den == 0) return false;
            g = (sx * dy2 - dx2 * sy) / den;
            h = (dx1 * sy - sx * dy1) / den;
        }
        const double m[3][3] = {{x1 - x0 + g * x1, x3 - x0 + h * x3, x0},
                                {y1 - y0 + g * y1, y3 - y0 + h * y3, y0},
                                {g, h, 1}};
        inv_ = {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
                m[0][1] * m[1][2] - m[0][2] * m[1][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
                m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
                m[0][0] * m[1][1] - m[0][1] * m[1][0]};
        det_ = m[0][0] * inv_[0] + m[0][1] * inv_[3] + m[0][2] * inv_[6];
        for (double v : inv_)
            if (!std::isfinite(v)) return false;
        margenU_ = 1 / e.ancho();
        margenV_ = 1 / e.alto();
        ancho_ = e.ancho();
        alto_ = e.alto();
        // Below this |w| the quotient det/w cannot underflow to zero, so its sign is w's
        // times det's.
        wSeguro_ = std::ldexp(std::abs(det_), 1000);
        return det_ != 0 && std::isfinite(det_);
    }

    // The input point shown at output point (x, y); NaN where nothing is shown.
    void mapear(double x, double y, double& qx, double& qy) const {
        const double up = inv_[0] * x + inv_[1] * y + inv_[2];
        const double vp = inv_[3] * x + inv_[4] * y + inv_[5];
        const double wp = inv_[6] * x + inv_[7] * y + inv_[8];
        // The homography's own denominator is det/wp: the point lies in front when positive.
        if (!(wp != 0) || !(det_ / wp > 0)) {
            qx = qy = NAN;
            return;
        }
        const double u = up / wp, v = vp / wp;
        if (!(u >= -margenU_ && u <= 1 + margenU_ && v >= -margenV_ && v <= 1 + margenV_)) {
            qx = qy = NAN;
            return;
        }
        qx = e_.x0 + u * ancho_;
        qy = e_.y0 + v * alto_;
    }

    // Narrows the pixels [a, z) of row y to a run that holds every pixel whose centre mapear()
    // can map to a point: in front (σ·w > 0, σ the sign of det) and within the margins
    // (σ·(u′ + mU·w) ≥ 0, σ·((1 + mU)·w − u′) ≥ 0, likewise for v′). Each test is
    // α·x + β ≥ 0 along the row; the run is cut at each root, widened by a pixel and by
    // what rounding could move it, so no pixel that passes is lost.
    void tramo(int y, int& a, int& z) const {
        if (a >= z) return;
        const double py = y + 0.5, s = det_ > 0 ? 1 : -1;
        double lo = a + 0.5, hi = z - 0.5;
        const double X = std::max(std::abs(lo), std::abs(hi));
        // Row k of the adjugate along the row: coefficient of x, the rest, and their size.
        struct Lineal {
            double al, be, mag;
        };
        const auto fila = [&](int k, double peso) {
            const double a0 = inv_[std::size_t(3 * k)], a1 = inv_[std::size_t(3 * k + 1)],
                         a2 = inv_[std::size_t(3 * k + 2)];
            return Lineal{peso * a0, peso * (a1 * py + a2),
                          std::abs(peso) * (std::abs(a0) * X + std::abs(a1 * py) + std::abs(a2))};
        };
        const auto suma = [](Lineal p, Lineal q) {
            return Lineal{p.al + q.al, p.be + q.be, p.mag + q.mag};
        };
        const auto exigir = [&](Lineal l) { // keeps x with α·x + β ≥ 0 (or > 0)
            const double tol = 1e-9 * l.mag + 1e-300;
            if (l.al == 0) {
                if (l.be < -tol) hi = -std::numeric_limits<double>::infinity();
                return;
            }
            const double raiz = -l.be / l.al, m = 1 + tol / std::abs(l.al);
            if (!std::isfinite(raiz) || !std::isfinite(m)) return;
            if (l.al > 0)
                lo = std::max(lo, raiz - m);
            else
                hi = std::min(hi, raiz + m);
        };
        const Lineal w = fila(2, s);
        exigir(w);
        exigir(suma(fila(0, s), fila(2, s * margenU_)));
        exigir(suma(fila(0, -s), fila(2, s * (1 + margenU_))));
        exigir(suma(fila(1, s), fila(2, s * margenV_)));
        exigir(suma(fila(1, -s), fila(2, s * (1 + margenV_))));
        if (!(lo <= hi)) {
            z = a;
            return;
        }
        // Pixel i is kept when lo ≤ i + ½ ≤ hi.
        const double na = std::ceil(lo - 0.5), nz = std::floor(hi - 0.5) + 1;
        if (na > a) a = na >= z ? z : int(na);
        if (nz < z) z = nz <= a ? a : int(nz);
    }

    // The bilinear sample at the point mapear() finds for (x, y), rounded to floats as a map
    // of points stores it; transparent where it finds none.
    Px muestraExacta(const Fuente& f, double x, double y) const {
        double qx, qy;
        mapear(x, y, qx, qy);
        const float fx = float(qx), fy = float(qy);
        if (!std::isfinite(fx) || !std::isfinite(fy)) return Px{};
        return bilineal(f, fx, fy);
    }

    // Pixels x0 … x0 + n − 1 of row y sampled from an 8-bit raster: per pixel the same
    // operations, in the same order, as muestraExacta(), two pixels at a time; a pixel
    // outside the usual ranges takes that path itself.
    void muestrear8(const Fuente& f, int y, int x0, int n, Px* out) const {
        const double py = y + 0.5;
        int k = 0;
#if defined(__SSE2__)
        const Raster& r = *f.r;
        const Caja& c = f.valida;
        const uint8_t* base =
            r.datos + std::ptrdiff_t(r.caja.y1 - 1) * r.paso - 4 * std::ptrdiff_t(r.caja.x0);
        const __m128d i0 = _mm_set1_pd(inv_[0]), i3 = _mm_set1_pd(inv_[3]),
                      i6 = _mm_set1_pd(inv_[6]);
        const __m128d i2 = _mm_set1_pd(inv_[2]), i5 = _mm_set1_pd(inv_[5]),
                      i8 = _mm_set1_pd(inv_[8]);
        const __m128d bu = _mm_set1_pd(inv_[1] * py), bv = _mm_set1_pd(inv_[4] * py),
                      bw = _mm_set1_pd(inv_[7] * py);
        const __m128d signo = _mm_set1_pd(det_ > 0 ? 1.0 : -1.0), cero = _mm_setzero_pd();
        const __m128d sinSigno = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
        const __m128d wSeguro = _mm_set1_pd(wSeguro_), cerca = _mm_set1_pd(double(1 << 21));
        const __m128d uMin = _mm_set1_pd(-margenU_), uMax = _mm_set1_pd(1 + margenU_);
        const __m128d vMin = _mm_set1_pd(-margenV_), vMax = _mm_set1_pd(1 + margenV_);
        const __m128d ex = _mm_set1_pd(e_.x0), ey = _mm_set1_pd(e_.y0);
        const __m128d ew = _mm_set1_pd(ancho_), eh = _mm_set1_pd(alto_);
        const __m128d medio = _mm_set1_pd(0.5), pasos = _mm_set1_pd(double(pasosSubpixel));
        const __m128d desvio = _mm_set1_pd(double(int64_t(1) << 40)), uno = _mm_set1_pd(1.0);
        // ⌊(q − ½)·256 + ½⌋ as detalle::enSubpixeles() computes it (the offset 2⁴⁰ rounds
        // the same; the difference back is exact), for |q| < 2²¹.
        const auto subpixeles = [&](__m128d q) {
            const __m128d t = _mm_sub_pd(
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(q, medio), pasos), medio), desvio),
                desvio);
            const __m128d e = _mm_cvtepi32_pd(_mm_cvttpd_epi32(t));
            return _mm_cvttpd_epi32(_mm_sub_pd(e, _mm_and_pd(_mm_cmpgt_pd(e, t), uno)));
        };
        // In blocks: first every point of the block, then the samples, so that the reads of
        // many pixels (scattered over the input's rows) are in flight at once.
        constexpr int bloque = 64;
        alignas(16) int32_t su[bloque], sv[bloque];
        uint8_t tipo[bloque]; // 0 transparent, 1 sampled here, 2 the point-by-point path
        for (; k + 2 <= n; k += std::min(bloque, (n - k) & ~1)) {
            const int m = std::min(bloque, (n - k) & ~1);
            for (int q = 0; q < m; q += 2) {
                const __m128d X =
                    _mm_set_pd(double(x0 + k + q + 1) + 0.5, double(x0 + k + q) + 0.5);
                const __m128d up = _mm_add_pd(_mm_add_pd(_mm_mul_pd(i0, X), bu), i2);
                const __m128d vp = _mm_add_pd(_mm_add_pd(_mm_mul_pd(i3, X), bv), i5);
                const __m128d wp = _mm_add_pd(_mm_add_pd(_mm_mul_pd(i6, X), bw), i8);
                const __m128d u = _mm_div_pd(up, wp), v = _mm_div_pd(vp, wp);
                __m128d dentro = _mm_cmpgt_pd(_mm_mul_pd(wp, signo), cero);
                dentro =
                    _mm_and_pd(dentro, _mm_and_pd(_mm_cmpge_pd(u, uMin), _mm_cmple_pd(u, uMax)));
                dentro =
                    _mm_and_pd(dentro, _mm_and_pd(_mm_cmpge_pd(v, vMin), _mm_cmple_pd(v, vMax)));
                const __m128d qx = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(ex, _mm_mul_pd(u, ew))));
                const __m128d qy = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(ey, _mm_mul_pd(v, eh))));
                // Not the common case: left to the point-by-point path (a NaN lands here too).
                const __m128d comun =
                    _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(wp, sinSigno), wSeguro),
                               _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(qx, sinSigno), cerca),
                                          _mm_cmplt_pd(_mm_and_pd(qy, sinSigno), cerca)));
                const int mDentro = _mm_movemask_pd(dentro), mComun = _mm_movemask_pd(comun);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(su + q), subpixeles(qx));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(sv + q), subpixeles(qy));
                for (int l = 0; l < 2; ++l) {
                    tipo[q + l] = !(mComun >> l & 1) ? 2 : (mDentro >> l & 1) ? 1 : 0;
                    // The two input rows the sample will read, fetched now (a prefetch of an
                    // address outside the input does nothing).
                    const uintptr_t dir = uintptr_t(base) -
                                          uintptr_t(std::ptrdiff_t(sv[q + l] >> 8) * r.paso) +
                                          uintptr_t(4 * std::ptrdiff_t(su[q + l] >> 8));
                    _mm_prefetch(reinterpret_cast<const char*>(dir), _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char*>(dir - uintptr_t(r.paso)),
                                 _MM_HINT_T0);
                }
            }
            for (int q = 0; q < m; ++q) {
                Px& o = out[k + q];
                if (tipo[q] != 1) {
                    o = tipo[q] == 0 ? Px{} : muestraExacta(f, double(x0 + k + q) + 0.5, py);
                    continue;
                }
                const int i = su[q] >> 8, j = sv[q] >> 8, wx = su[q] & 255;
                const float fy = float(sv[q] & 255) * (1.0f / pasosSubpixel);
                if (i >= c.x0 && i + 1 < c.x1 && j >= c.y0 && j + 1 < c.y1)
                    o = detalle::interior8(
                        base - std::ptrdiff_t(j) * r.paso + 4 * std::ptrdiff_t(i), r.paso, wx, fy);
                else
                    o = detalle::mezclar(f.pixel(i, j), f.pixel(i + 1, j), f.pixel(i, j + 1),
                                         f.pixel(i + 1, j + 1), wx, fy);
            }
        }
#endif
        for (; k < n; ++k)
            out[k] = muestraExacta(f, double(x0 + k) + 0.5, py);
    }

    // The bounding box of the four points.
    Rectangulo extension() const {
        Rectangulo r{p_[0].x, p_[0].y, p_[0].x, p_[0].y};
        for (const Punto& q : p_) {
            r.x0 = std::min(r.x0, q.x);
            r.y0 = std::min(r.y0, q.y);
            r.x1 = std::max(r.x1, q.x);
            r.y1 = std::max(r.y1, q.y);
        }
        return r;
    }

private:
    Rectangulo e_;
    std::array<Punto, 4> p_{};
    std::array<double, 9> inv_{};
    double det_ = 0;
    double margenU_ = 0, margenV_ = 0;
    double ancho_ = 0, alto_ = 0, wSeguro_ = 0;
};

class NodoPerspectiva : public Nodo {
public:
    NodoPerspectiva(std::shared_ptr<const Nodo> e, const Perspectiva& d) : d_(d) {
        extension = d.extension();
        caja = cajaQueToca(extension);
        entradas = {std::move(e)};
    }

    // The input's pixels that a sample can reach: all of them, one more around for the
    // bilinear footprint at the edges.
    void regiones(Preparacion&, const Caja&, std::span<Caja> porEntrada) const override {
        porEntrada[0] = cajaQueToca(entradas[0]->extension).agrandada(1, 1);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0], p, d_, entradas[0]->cercano);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e, Preparacion& p, const Perspectiva& d, bool cercano)
            : Evaluador(roi), d_(d), cercano_(cercano) {
            excede = e.excede;
            if (!roi.vacia()) f_ = fuenteDe(p, e);
        }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            int a = x0, z = x0 + n;
            d_.tramo(y, a, z);
            std::fill(out, out + (a - x0), Px{});
            std::fill(out + (z - x0), out + n, Px{});
            out += a - x0;
            x0 = a;
            n = z - a;
            if (n <= 0) return;
            if (!cercano_ && f_.r && !f_.r->flotante && !f_.puntual) {
                d_.muestrear8(f_, y, x0, n, out);
                return;
            }
            Ambito ambito(h);
            float* q = reinterpret_cast<float*>(h.tomar((n + 1) / 2));
            for (int i = 0; i < n; ++i) {
                double qx, qy;
                d_.mapear(x0 + i + 0.5, y + 0.5, qx, qy);
                q[2 * i] = float(qx);
                q[2 * i + 1] = float(qy);
            }
            if (!cercano_) {
                muestrearPuntos(f_, n, q, out);
                return;
            }
            for (int i = 0; i < n; ++i) {
                const float qx = q[2 * i], qy = q[2 * i + 1];
                out[i] = std::isfinite(qx) && std::isfinite(qy) ? img::cercano(f_, qx, qy) : Px{};
            }
        }

    private:
        const Perspectiva& d_;
        bool cercano_;
        Fuente f_;
    };

    Perspectiva d_;
};

} // namespace

Imagen filtroPerspectiva(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Rectangulo e = img.extension();
    if (e.esInfinito() || e.esVacio()) return {};
    const auto punto = [&](std::string_view k, Vector porDefecto) {
        const Vector v = p.vector(k, porDefecto);
        return Punto{v.x(), v.y()};
    };
    const std::array<Punto, 4> q{
        punto("inputBottomLeft", {155, 153}), punto("inputBottomRight", {548, 140}),
        punto("inputTopRight", {646, 507}), punto("inputTopLeft", {118, 484})};
    for (const Punto& v : q)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    Perspectiva d;
    if (!d.preparar(e, q)) return {};
    return Imagen(std::make_shared<NodoPerspectiva>(img.nodo(), d));
}

} // namespace tarvela
