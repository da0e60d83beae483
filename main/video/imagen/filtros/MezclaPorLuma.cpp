// The luma key of the transitions: m = the green component of
// clamp₀₁(matrix(fondo)) and o = m·imagen + (1 − m)·fondo, as the three named filters compute
// them (see FiltroMatrizColor.cpp, FiltroLimitarColor.cpp and FiltroMezclarConMascara.cpp):
// with (r, g, b) the unpremultiplied colour of the background pixel and a its alpha,
// v = ((f₀·r + f₁·g) + f₂·b) + f₃·a + k and the matrix's alpha α = 1, the mask is
// clamp(v·α·(1/α))·clamp(α). Where the background has no pixels (outside its box) the mask,
// a filter of it, is transparent too: m = 0. Extent: the union of the two pictures'.

#include "video/imagen/filtros/MezclaPorLuma.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/Nodo.h"

#include <algorithm>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace tarvela {

using namespace img;

namespace {

// The colour matrix's green row: its weights of r, g, b and a, and its bias.
struct Fila {
    float r, g, b, a, sesgo;
};

class NodoMezclaLuma : public Nodo {
public:
    NodoMezclaLuma(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> d, Fila verde)
        : verde_(verde) {
        extension = s->extension.unido(d->extension);
        caja = s->caja.unida(d->caja);
        entradas = {std::move(s), std::move(d)};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0], *ent[1], verde_);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& s, const Evaluador& d, Fila verde)
            : Evaluador(roi), s_(s), d_(d), verde_(verde) {
            excede = s.excede || d.excede;
        }

        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            Ambito ambito(h);
            Px* s = h.tomar(n);
            pedir(s_, h, y, x0, n, s);
            pedir(d_, h, y, x0, n, out);
            const Caja& c = d_.roi;
            int a = x0, z = x0;
            if (y >= c.y0 && y < c.y1) {
                a = std::clamp(c.x0, x0, x0 + n);
                z = std::clamp(c.x1, a, x0 + n);
            }
            for (int i = 0; i < a - x0; ++i)
                out[i] += (s[i] - out[i]) * 0.0f;
            for (int i = z - x0; i < n; ++i)
                out[i] += (s[i] - out[i]) * 0.0f;
            mezclar(out + (a - x0), s + (a - x0), z - a);
        }

    private:
        // The mask of n background pixels p (in place) and the blend with s.
        void mezclar(Px* p, const Px* s, int n) const {
            int i = 0;
#if defined(__SSE2__)
            // Four pixels at a time, component planes in lanes: the same operations.
            const __m128 fr = _mm_set1_ps(verde_.r), fg = _mm_set1_ps(verde_.g),
                         fb = _mm_set1_ps(verde_.b), fa = _mm_set1_ps(verde_.a),
                         fs = _mm_set1_ps(verde_.sesgo);
            const __m128 cero = _mm_setzero_ps(), uno = _mm_set1_ps(1.0f);
            for (; i + 4 <= n; i += 4) {
                __m128 cb = __m128(p[i]), cg = __m128(p[i + 1]), cr = __m128(p[i + 2]),
                       ca = __m128(p[i + 3]);
                _MM_TRANSPOSE4_PS(cb, cg, cr, ca); // now planes B, G, R, A of the four
                const __m128 positivo = _mm_cmpgt_ps(ca, cero);
                const __m128 k = _mm_and_ps(positivo, _mm_div_ps(uno, ca));
                const __m128 r = _mm_mul_ps(cr, k), g = _mm_mul_ps(cg, k), b = _mm_mul_ps(cb, k);
                const __m128 aa = _mm_and_ps(positivo, ca);
                const __m128 v = _mm_add_ps(
                    _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(fr, r), _mm_mul_ps(fg, g)),
                                          _mm_mul_ps(fb, b)),
                               _mm_mul_ps(fa, aa)),
                    fs);
                const __m128 a2 = _mm_add_ps(
                    _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(cero, r), _mm_mul_ps(cero, g)),
                                          _mm_mul_ps(cero, b)),
                               _mm_mul_ps(cero, aa)),
                    uno);
                const __m128 positivo2 = _mm_cmpgt_ps(a2, cero);
                const __m128 k2 = _mm_and_ps(positivo2, _mm_div_ps(uno, a2));
                __m128 gc = _mm_mul_ps(_mm_mul_ps(v, a2), k2);
                __m128 ac = _mm_and_ps(positivo2, a2);
                gc = minimo4(maximo4(gc, cero), uno);
                ac = minimo4(maximo4(ac, cero), uno);
                alignas(16) float m[4];
                _mm_store_ps(m, _mm_mul_ps(gc, ac));
                for (int l = 0; l < 4; ++l)
                    p[i + l] = p[i + l] + (s[i + l] - p[i + l]) * m[l];
            }
#endif
            const Fila f = verde_;
            // The alpha row of the matrix: zero weights and a bias of 1.
            constexpr float ceroA = 0.0f, unoA = 1.0f;
            for (; i < n; ++i) {
                const Px q = p[i];
                const float al = q[canalA];
                const float k = al > 0.0f ? 1.0f / al : 0.0f;
                const float r = q[canalR] * k, g = q[canalG] * k, b = q[canalB] * k;
                const float aa = al > 0.0f ? al : 0.0f;
                const float v = f.r * r + f.g * g + f.b * b + f.a * aa + f.sesgo;
                const float a2 = ceroA * r + ceroA * g + ceroA * b + ceroA * aa + unoA;
                // The clamp filter on the matrix's premultiplied output (v·a2, a2).
                const float k2 = a2 > 0.0f ? 1.0f / a2 : 0.0f;
                float gc = (v * a2) * k2, ac = a2 > 0.0f ? a2 : 0.0f;
                gc = gc > 0.0f ? gc : 0.0f;
                gc = gc < 1.0f ? gc : 1.0f;
                ac = ac > 0.0f ? ac : 0.0f;
                ac = ac < 1.0f ? ac : 1.0f;
                const float m = gc * ac;
                p[i] = q + (s[i] - q) * m;
            }
        }

#if defined(__SSE2__)
        // x > y ? x : y and x < y ? x : y lane by lane, as the clamp filter's maximo/minimo.
        static __m128 maximo4(__m128 x, __m128 y) {
            const __m128 c = _mm_cmpgt_ps(x, y);
            return _mm_or_ps(_mm_and_ps(c, x), _mm_andnot_ps(c, y));
        }
        static __m128 minimo4(__m128 x, __m128 y) {
            const __m128 c = _mm_cmplt_ps(x, y);
            return _mm_or_ps(_mm_and_ps(c, x), _mm_andnot_ps(c, y));
        }
#endif

    private:
        const Evaluador& s_;
        const Evaluador& d_;
        Fila verde_;
    };

    Fila verde_;
};

} // namespace

Imagen mezclarPorLuma(const Imagen& imagen, const Imagen& fondo, const Vector& fila, double k) {
    if (imagen.vacia() || fondo.vacia()) {
        // The named filters' own handling of missing pictures.
        const Imagen mascara =
            crearFiltro("CIColorClamp",
                        {{clave::imagen, crearFiltro("CIColorMatrix",
                                                     {{clave::imagen, fondo},
                                                      {"inputRVector", fila},
                                                      {"inputGVector", fila},
                                                      {"inputBVector", fila},
                                                      {"inputAVector", Vector(0, 0, 0, 0)},
                                                      {"inputBiasVector", Vector(k, k, k, 1)}})}});
        return crearFiltro(
            "CIBlendWithMask",
            {{clave::imagen, imagen}, {clave::fondo, fondo}, {clave::mascara, mascara}});
    }
    const Fila verde{float(fila[0]), float(fila[1]), float(fila[2]), float(fila[3]), float(k)};
    return Imagen(std::make_shared<NodoMezclaLuma>(imagen.nodo(), fondo.nodo(), verde));
}

} // namespace tarvela
