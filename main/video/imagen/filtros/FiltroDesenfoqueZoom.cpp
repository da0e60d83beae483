// CIZoomBlur: the lens zoomed during the exposure, streaking the picture towards a centre.
//
// inputImage (required), inputCenter c (default (150, 150)), inputAmount a (default 20; 0 or
// less, or not a number, gives the input itself; at most 99). The amount is a percentage of
// the distance to the centre: the point p shows the mean of the input along the streak from
// p towards c of length a·|p − c|/100 (none at the centre), bilinear on premultiplied values.
//
// The streak is N copies of the input scaled about c by the factors
//   m_j = (1 − a/100)^(j/(N − 1)), j = 0 … N − 1,
// all of the same weight: evenly spaced in the logarithm of the scale, which is what lets
// them be made by doubling. With Z_u the input scaled about c by e^(−u), the mean of the copies
// u = 0, L, …, (2ⁿ − 1)·L comes from n passes J ← ½·(J + Z_(2ⁱL) J), i = 0 … n − 1: each pass
// one resampling, so 64 copies cost 6 passes instead of 64 samples a pixel. N = 2ⁿ is the
// least power of two above the longest streak in pixels of the region rendered (at the
// corner farthest from the centre), between 2 and 64; the gaps between copies are then
// about a pixel, up to 64 copies. Passes store their results as 8 bits (floats when the
// input exceeds 0…1).
//
// Extent: the input's, grown to where a streak reaches it (scaled about c by 1/(1 − a/100));
// infinite for an infinite (clamped) input.

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"
#include "video/imagen/filtros/Entradas.h"

#include <array>
#include <cmath>
#include <cstring>

namespace tarvela {

using namespace img;

namespace {

constexpr int maxPasadas = 6;

// The box of roi together with roi scaled about (cx, cy) by m, grown by 2 for the bilinear
// footprint.
Caja conContraccion(const Caja& roi, double cx, double cy, double m) {
    const double x0 = cx + (roi.x0 - cx) * m, x1 = cx + (roi.x1 - cx) * m;
    const double y0 = cy + (roi.y0 - cy) * m, y1 = cy + (roi.y1 - cy) * m;
    const Caja c{suelo(std::min(x0, x1)), suelo(std::min(y0, y1)), suelo(std::max(x0, x1)) + 1,
                 suelo(std::max(y0, y1)) + 1};
    return roi.unida(c).agrandada(2, 2);
}

class NodoDesenfoqueZoom : public Nodo {
public:
    NodoDesenfoqueZoom(std::shared_ptr<const Nodo> e, double cx, double cy, double k)
        : cx_(cx), cy_(cy), k_(k) {
        if (e->extension.esInfinito()) {
            extension = Rectangulo::infinito();
            caja = Caja::infinita();
        } else {
            const Rectangulo& r = e->extension;
            const double f = 1 / (1 - k);
            extension = r.unido({cx + (r.x0 - cx) * f, cy + (r.y0 - cy) * f, cx + (r.x1 - cx) * f,
                                 cy + (r.y1 - cy) * f});
            caja = cajaQueToca(extension).agrandada(1, 1);
        }
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = conContraccion(roi, cx_, cy_, 1 - k_);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, *ent[0], *this);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, const NodoDesenfoqueZoom& n)
            : Evaluador(roi) {
            excede = e.excede;
            if (roi.vacia()) return;
            // The longest streak: at the pixel centre of roi farthest from the centre.
            const double dx =
                std::max(std::abs(roi.x0 + 0.5 - n.cx_), std::abs(roi.x1 - 0.5 - n.cx_));
            const double dy =
                std::max(std::abs(roi.y0 + 0.5 - n.cy_), std::abs(roi.y1 - 0.5 - n.cy_));
            const double largo = n.k_ * std::hypot(dx, dy);
            int pasadas = 1;
            while (pasadas < maxPasadas && double(1 << pasadas) < largo + 1)
                ++pasadas;
            const double paso = -std::log(1 - n.k_) / double((1 << pasadas) - 1);

            Fuente f = fuenteDe(p, e);
            const Caja caja = conContraccion(roi, n.cx_, n.cy_, 1 - n.k_);
            // Two blocks taken in turn: each pass reads the one the pass before wrote, so
            // the render holds two of them in memory (and in the cache) instead of one a pass.
            std::array<Raster, 2> bloques;
            for (int i = 0; i < pasadas; ++i) {
                Raster& b = bloques[std::size_t(i % 2)];
                if (!b.datos) b = p.nuevoRaster(pasadas == 1 ? roi : caja, excede);
                if (!b.datos) return;
                // Each pass but the last covers every point the remaining passes reach.
                Raster& r = pasadas_[std::size_t(i % 2)];
                r = i == pasadas - 1 ? parte(b, roi) : b;
                const double m = std::exp(-paso * double(1 << i));
#if defined(__SSE2__)
                if (f.r && !f.r->flotante && !f.puntual && !r.flotante &&
                    cabeEnEnteros(caja, n.cx_, n.cy_))
                    pasada8(p, f, r, n.cx_, n.cy_, m);
                else
#endif
                    pasada(p, f, r, n.cx_, n.cy_, m);
                f = Fuente{&r, r.caja};
            }
            salida_ = &pasadas_[std::size_t((pasadas - 1) % 2)];
        }

        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            if (salida_)
                salida_->leer(y, x0, n, out);
            else
                std::fill(out, out + n, Px{});
        }
        const Raster* raster() const override {
            return salida_;
        }

    private:
        // r = ½·(f + f scaled about c by m) over r's box.
        static void pasada(Preparacion& p, const Fuente& f, const Raster& r, double cx, double cy,
                           double m) {
            const int w = r.caja.ancho();
            p.porFilas(r.caja, [&](int y, Hilo& h) {
                Ambito a(h);
                const int t = std::min(w, anchoTrozo);
                Px* directo = h.tomar(t);
                Px* escalado = h.tomar(t);
                const double sy = cy + (y + 0.5 - cy) * m;
                for (int x = r.caja.x0; x < r.caja.x1; x += anchoTrozo) {
                    const int k = std::min(anchoTrozo, r.caja.x1 - x);
                    if (f.puntual) {
                        for (int i = 0; i < k; ++i)
                            directo[i] = f.puntual->punto(x + i + 0.5, y + 0.5);
                    } else if (f.r) {
                        filaDeFuente(f, y, x, k, directo);
                    } else {
                        std::fill(directo, directo + k, Px{});
                    }
                    muestrearFilaEjes(f, h, k, cx + (x + 0.5 - cx) * m, m, sy, escalado);
                    for (int i = 0; i < k; ++i)
                        directo[i] = (directo[i] + escalado[i]) * 0.5f;
                    r.escribir(y, x, k, directo);
                }
            });
        }

#if defined(__SSE2__)
        // The same pass on 8-bit pixels in integer arithmetic: the two source rows blended with
        // 8-bit weights (values × 256, halved to fit signed 16 bits), the horizontal
        // interpolation in 16 bits, the mean with the pixel itself rounded to the nearest. The
        // sample positions are those of the float pass; the values differ from it by less than
        // one step of 8 bits. Rows inside the source are read in place; two pixels share each
        // vector operation.
        static void pasada8(Preparacion& p, const Fuente& f, const Raster& r, double cx, double cy,
                            double m) {
            const int w = r.caja.ancho();
            p.porFilas(r.caja, [&](int y, Hilo& h) {
                Ambito a(h);
                const int t = std::min(w, anchoTrozo);
                uint8_t* copiaDirecto = reinterpret_cast<uint8_t*>(h.tomar(t / 4 + 1));
                const int64_t v = detalle::enSubpixeles(cy + (y + 0.5 - cy) * m);
                const int j = int(v >> 8), fy = int(v & 255);
                constexpr double escala = 4294967296.0 * pasosSubpixel;
                const int64_t du = std::llround(m * escala);
                for (int x = r.caja.x0; x < r.caja.x1; x += anchoTrozo) {
                    const int k = std::min(anchoTrozo, r.caja.x1 - x);
                    Ambito b(h);
                    const uint8_t* directo = bytesEnFuente(f, y, x, k, copiaDirecto);
                    int64_t u = int64_t(std::floor(
                        ((cx + (x + 0.5 - cx) * m - 0.5) * pasosSubpixel + 0.5) * 4294967296.0));
                    const int ia = int((u >> 32) >> 8);
                    const int iz = int(((u + (k - 1) * du) >> 32) >> 8) + 1;
                    const int c = iz - ia + 1;
                    // The blended source row, columns ia … iz, 4 signed 16-bit values a pixel.
                    const uint8_t* abajo =
                        bytesEnFuente(f, j, ia, c, reinterpret_cast<uint8_t*>(h.tomar(c / 4 + 1)));
                    const uint8_t* arriba = bytesEnFuente(
                        f, j + 1, ia, c, reinterpret_cast<uint8_t*>(h.tomar(c / 4 + 1)));
                    // The rows the next output row will read first, fetched ahead.
                    anticipar(f, j + 2, ia, c);
                    anticipar(f, y + 1, x, k);
                    int16_t* mezcla = reinterpret_cast<int16_t*>(h.tomar(c / 2 + 2));
                    mezclarFilas(abajo, arriba, fy, c, mezcla);
                    uint8_t* salida = r.bytesFila(y) + 4 * std::ptrdiff_t(x - r.caja.x0);
                    interpolarFila(mezcla, ia, u, du, directo, k, salida);
                }
            });
        }

        // mezcla = (a·(256 − fy) + b·fy) / 2 for the c pixels of two rows, then four zeros.
        static void mezclarFilas(const uint8_t* a, const uint8_t* b, int fy, int c,
                                 int16_t* mezcla) {
            const __m128i z = _mm_setzero_si128();
            const __m128i w0 = _mm_set1_epi16(short(256 - fy)), w1 = _mm_set1_epi16(short(fy));
            const auto dos = [&](__m128i pa, __m128i pb) {
                return _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(pa, w0), _mm_mullo_epi16(pb, w1)), 1);
            };
            int i = 0;
            for (; i + 4 <= c; i += 4) {
                const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i));
                const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(mezcla + 4 * i),
                                 dos(_mm_unpacklo_epi8(va, z), _mm_unpacklo_epi8(vb, z)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(mezcla + 4 * i + 8),
                                 dos(_mm_unpackhi_epi8(va, z), _mm_unpackhi_epi8(vb, z)));
            }
            for (; i < c; ++i)
                for (int q = 0; q < 4; ++q)
                    mezcla[4 * i + q] =
                        int16_t((a[4 * i + q] * (256 - fy) + b[4 * i + q] * fy) >> 1);
            mezcla[4 * c] = mezcla[4 * c + 1] = mezcla[4 * c + 2] = mezcla[4 * c + 3] = 0;
        }

        // The k output pixels of a row: the blended row (its column 0 is source column ia)
        // interpolated at the positions u, u + du, … (32.32 fixed point of subpixels), plus
        // the pixel itself (value × 128), halved and rounded. Lanes 0–3 of each vector hold
        // one pixel, lanes 4–7 the next.
        static void interpolarFila(const int16_t* mezcla, int ia, int64_t u, int64_t du,
                                   const uint8_t* directo, int k, uint8_t* salida) {
            const __m128i z = _mm_setzero_si128();
            const __m128i redondeo = _mm_set1_epi16(128);
            // Positions counted from column ia: the column is then u >> 40, and the weight of
            // the next column (× 128) is (u >> 25) & 0x7f80.
            u -= int64_t(ia) << 40;
            // Pixels q and q + 1 at positions u0 and u1 over the pixels themselves d.
            const auto dos = [&](int64_t u0, int64_t u1, const uint8_t* d) {
                const __m128i p0 =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(mezcla + 4 * (u0 >> 40)));
                const __m128i p1 =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(mezcla + 4 * (u1 >> 40)));
                const __m128i izq = _mm_unpacklo_epi64(p0, p1), der = _mm_unpackhi_epi64(p0, p1);
                const __m128i w = _mm_cvtsi32_si128(int((u0 >> 25) & 0x7f80) |
                                                    int((u1 >> 25) & 0x7f80) << 16); // w0, w1
                const __m128i w2 = _mm_unpacklo_epi16(w, w);                         // w0 w0 w1 w1
                const __m128i peso = _mm_unpacklo_epi32(w2, w2);
                const __m128i paso16 =
                    _mm_slli_epi16(_mm_mulhi_epi16(_mm_sub_epi16(der, izq), peso), 1);
                const __m128i escalado = _mm_add_epi16(izq, paso16); // value × 128
                const __m128i dir = _mm_slli_epi16(
                    _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), z), 7);
                return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(escalado, dir), redondeo), 8);
            };
            int q = 0;
            for (; q + 4 <= k; q += 4) {
                const int64_t u1 = u + du, u2 = u1 + du, u3 = u2 + du;
                const __m128i s01 = dos(u, u1, directo + 4 * q);
                const __m128i s23 = dos(u2, u3, directo + 4 * q + 8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(salida + 4 * q),
                                 _mm_packus_epi16(s01, s23));
                u = u3 + du;
            }
            for (; q < k; ++q, u += du) {
                const __m128i p =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(mezcla + 4 * (u >> 40)));
                const __m128i d = _mm_sub_epi16(_mm_srli_si128(p, 8), p);
                const __m128i paso16 = _mm_slli_epi16(
                    _mm_mulhi_epi16(d, _mm_set1_epi16(short((u >> 25) & 0x7f80))), 1);
                int32_t pix;
                std::memcpy(&pix, directo + 4 * q, 4);
                const __m128i dir = _mm_slli_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(pix), z), 7);
                const __m128i suma = _mm_srli_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(p, paso16), dir), redondeo), 8);
                pix = _mm_cvtsi128_si32(_mm_packus_epi16(suma, z));
                std::memcpy(salida + 4 * q, &pix, 4);
            }
        }

        // Whether the sample positions of a pass over c (which covers every later pass)
        // fit the 32.32 fixed point of subpixels that pasada8 steps them in.
        static bool cabeEnEnteros(const Caja& c, double cx, double cy) {
            constexpr double lejos = double(1 << 22);
            const auto cerca = [](double v) { return std::abs(v) < lejos; };
            return cerca(c.x0) && cerca(c.x1) && cerca(c.y0) && cerca(c.y1) && cerca(cx) &&
                   cerca(cy);
        }

        // Pixels ia … ia + n − 1 of row j of an 8-bit source as bytes, with its addressing
        // (transparent outside its box, or its edge repeated when clamped).
        static void bytesDeFuente(const Fuente& f, int j, int ia, int n, uint8_t* out) {
            const Caja& c = f.valida;
            if (f.sujetar) j = std::clamp(j, c.y0, c.y1 - 1);
            if (j < c.y0 || j >= c.y1) {
                std::memset(out, 0, std::size_t(n) * 4);
                return;
            }
            const uint8_t* fila = f.r->bytesFila(j) - 4 * std::ptrdiff_t(f.r->caja.x0);
            const int a = std::clamp(ia, c.x0, c.x1), z = std::clamp(ia + n, c.x0, c.x1);
            if (a < z) std::memcpy(out + 4 * (a - ia), fila + 4 * a, std::size_t(z - a) * 4);
            for (int i = ia; i < a; ++i)
                if (f.sujetar)
                    std::memcpy(out + 4 * (i - ia), fila + 4 * c.x0, 4);
                else
                    std::memset(out + 4 * (i - ia), 0, 4);
            for (int i = z; i < ia + n; ++i)
                if (f.sujetar)
                    std::memcpy(out + 4 * (i - ia), fila + 4 * (c.x1 - 1), 4);
                else
                    std::memset(out + 4 * (i - ia), 0, 4);
        }

        // Asks the cache for pixels ia … ia + n − 1 of row j where they lie in the source.
        static void anticipar(const Fuente& f, int j, int ia, int n) {
            const Caja& c = f.valida;
            const int a = std::max(ia, c.x0), z = std::min(ia + n, c.x1);
            if (j < c.y0 || j >= c.y1 || a >= z) return;
            const char* p = reinterpret_cast<const char*>(f.r->bytesFila(j) +
                                                          4 * std::ptrdiff_t(a - f.r->caja.x0));
            for (std::ptrdiff_t o = 0; o < 4 * std::ptrdiff_t(z - a); o += 64)
                _mm_prefetch(p + o, _MM_HINT_T0);
        }

        // The same pixels in place when they all lie inside the source's valid box (no copy),
        // otherwise copied into `copia`.
        static const uint8_t* bytesEnFuente(const Fuente& f, int j, int ia, int n, uint8_t* copia) {
            const Caja& c = f.valida;
            if (j >= c.y0 && j < c.y1 && ia >= c.x0 && ia + n <= c.x1)
                return f.r->bytesFila(j) + 4 * std::ptrdiff_t(ia - f.r->caja.x0);
            bytesDeFuente(f, j, ia, n, copia);
            return copia;
        }
#endif

        // The pixels of r over c, a box inside r's.
        static Raster parte(const Raster& r, const Caja& c) {
            Raster p = r;
            p.caja = c;
            p.datos =
                r.bytesFila(c.y1 - 1) + (r.flotante ? 16 : 4) * std::ptrdiff_t(c.x0 - r.caja.x0);
            return p;
        }

        std::array<Raster, 2> pasadas_;
        const Raster* salida_ = nullptr;
    };

    double cx_, cy_, k_;
};

} // namespace

Imagen filtroDesenfoqueZoom(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Vector c = centroDe(p);
    const double a = p.numero(clave::cantidad, 20);
    if (!(a > 0)) return img;
    return Imagen(
        std::make_shared<NodoDesenfoqueZoom>(img.nodo(), c.x(), c.y(), std::min(a, 99.0) / 100));
}

} // namespace tarvela
