/*
 * Turns a mapping from output points to input points into an image node. deformar() builds the
 * recipe: it folds a chain of deformations and affine transforms into one Compuesta where it can,
 * then wraps the remaining input in a NodoDeformacion. For a render, regiones() gives the input
 * box needed and evaluador() builds an Ev, which takes its sample points from a stored map or
 * computes them row by row with mapearFila(). Ev::fila() splits each row into spans read straight
 * from the input and one span sampled at those points.
 */
#include "video/imagen/Deformacion.h"

#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodos.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace tarvela {

using namespace img;

void Deformacion::mapearFila(int y, int x0, int n, float* q) const {
    for (int i = 0; i < n; ++i) {
        double qx, qy;
        // Points are taken at pixel centres: x0 = 10, y = 3 starts at (10.5, 3.5). q needs room
        // for 2n floats.
        mapear(x0 + i + 0.5, y + 0.5, qx, qy);
        q[2 * i] = float(qx);
        q[2 * i + 1] = float(qy);
    }
}

void Deformacion::mapearPuntos(int n, float* q) const {
    for (int i = 0; i < n; ++i) {
        double qx, qy;
        // The results go to locals first, so both old coordinates have been read before either is
        // overwritten in q.
        mapear(q[2 * i], q[2 * i + 1], qx, qy);
        q[2 * i] = float(qx);
        q[2 * i + 1] = float(qy);
    }
}

std::string claveDe(std::string_view nombre, std::initializer_list<double> numeros) {
    std::string c(nombre);
    for (double v : numeros) {
        uint64_t bits;
        // The raw bits are written, not decimals, so two values that would print alike still get
        // different keys; 1.0 becomes " 3ff0000000000000". A space, 16 digits and the terminator
        // take 18 of the 24 bytes.
        std::memcpy(&bits, &v, sizeof bits);
        char t[24];
        std::snprintf(t, sizeof t, " %" PRIx64, bits);
        c += t;
    }
    return c;
}

namespace {

// Two mappings one after the other: the outer one's point, then where the inner one takes
// it.
class Compuesta : public Deformacion {
public:
    Compuesta(std::shared_ptr<const Deformacion> exterior,
              std::shared_ptr<const Deformacion> interior)
        : ext_(std::move(exterior)), int_(std::move(interior)) {}

    // The order is part of the key: A after B is generally not the same mapping as B after A.
    std::string clave() const override { return ext_->clave() + " | " + int_->clave(); }
    void mapear(double x, double y, double& qx, double& qy) const override {
        double mx, my;
        ext_->mapear(x, y, mx, my);
        int_->mapear(mx, my, qx, qy);
    }
    void mapearFila(int y, int x0, int n, float* q) const override {
        // The outer mapping fills q with its points and the inner one replaces them in place, so
        // each part can use its own fast version.
        ext_->mapearFila(y, x0, n, q);
        int_->mapearPuntos(n, q);
    }
    void mapearPuntos(int n, float* q) const override {
        ext_->mapearPuntos(n, q);
        int_->mapearPuntos(n, q);
    }
    // One part with changing parameters changes the joint key too, so a map stored for the pair
    // would not be used again.
    bool alVuelo() const override { return ext_->alVuelo() || int_->alVuelo(); }
    // Outside both, neither moves the point.
    Rectangulo alcance() const override { return ext_->alcance().unido(int_->alcance()); }
    // Extents travel from input to output, the reverse of points, so the inner mapping is applied
    // first here.
    Rectangulo extension(const Rectangulo& entrada) const override {
        return ext_->extension(int_->extension(entrada));
    }

private:
    std::shared_ptr<const Deformacion> ext_, int_;
};

// An affine transform seen as a deformation: each output point reads the input at its
// inverse image.
class DeformacionAfin : public Deformacion {
public:
    // Both directions are kept: t_ carries extents forward and inv_ carries output points back to
    // the input.
    explicit DeformacionAfin(const Afin& t) : t_(t), inv_(t.inversa()) {}

    std::string clave() const override {
        return claveDe("afín", {t_.a, t_.b, t_.c, t_.d, t_.tx, t_.ty});
    }
    void mapear(double x, double y, double& qx, double& qy) const override {
        qx = inv_.x(x, y);
        qy = inv_.y(x, y);
    }
    void mapearPuntos(int n, float* q) const override {
        int i = 0;
#if defined(__SSE2__)
        // Two points at a time, the same double operations.
        const __m128d a = _mm_set1_pd(inv_.a), b = _mm_set1_pd(inv_.b), c = _mm_set1_pd(inv_.c);
        const __m128d d = _mm_set1_pd(inv_.d), tx = _mm_set1_pd(inv_.tx), ty = _mm_set1_pd(inv_.ty);
        // Stops before an odd last point: with n = 5, points 0 to 3 are done here and point 4 in
        // the loop below.
        for (; i + 2 <= n; i += 2) {
            const __m128 p = _mm_loadu_ps(q + 2 * i); // x0 y0 x1 y1
            // Reorders to x0 x1 y0 y1; the conversion to double uses the low two lanes, so x holds
            // both x values. The next shuffle brings y0 y1 down likewise.
            const __m128d x = _mm_cvtps_pd(_mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 1, 2, 0)));
            const __m128d y = _mm_cvtps_pd(_mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 0, 3, 1)));
            const __m128d nx = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a, x), _mm_mul_pd(c, y)), tx);
            const __m128d ny = _mm_add_pd(_mm_add_pd(_mm_mul_pd(b, x), _mm_mul_pd(d, y)), ty);
            const __m128 fx = _mm_cvtpd_ps(nx), fy = _mm_cvtpd_ps(ny);
            // Interleaves the low halves back into pairs: nx0 ny0 nx1 ny1.
            _mm_storeu_ps(q + 2 * i, _mm_unpacklo_ps(fx, fy));
        }
#endif
        for (; i < n; ++i) {
            // Copies are needed because the first write replaces the x that the second result
            // still uses.
            const double x = q[2 * i], y = q[2 * i + 1];
            q[2 * i] = float(inv_.x(x, y));
            q[2 * i + 1] = float(inv_.y(x, y));
        }
    }
    Rectangulo extension(const Rectangulo& entrada) const override {
        return t_.aplicar(entrada);
    }

private:
    Afin t_, inv_;
};

class NodoDeformacion : public Nodo {
public:
    NodoDeformacion(std::shared_ptr<const Nodo> e, std::shared_ptr<const Deformacion> d)
        : d_(std::move(d)) {
        // The input is read here, before e is moved into entradas below.
        extension = d_->extension(e->extension);
        caja = extension.esInfinito() ? Caja::infinita() : cajaQueToca(extension);
        entradas = {std::move(e)};
    }

    // A map tells which input pixels its points reach; points computed while rendering may
    // reach any of them.
    void regiones(Preparacion& p, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = d_->alVuelo() ? Caja::infinita() : p.mapa(*d_, roi)->necesaria;
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        // Nearest or bilinear is a property of the input being sampled, so the flag comes from
        // there and not from this node.
        return std::make_unique<Ev>(roi, *ent[0], p, d_, entradas[0]->cercano);
    }

    const std::shared_ptr<const Deformacion>& deformacion() const { return d_; }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e, Preparacion& p,
           const std::shared_ptr<const Deformacion>& d, bool cercano)
            : Evaluador(roi), d_(*d), cercano_(cercano) {
            // Sampling picks or averages input pixels, so values can leave 0…1 only if the input's
            // do.
            excede = e.excede;
            if (roi.vacia()) return;
            const Rectangulo a = d->alcance();
            alcance_ = a.esInfinito() ? Caja::infinita() : cajaQueToca(a);
            // The map must cover this same roi: muestrear() finds its place in a row by counting
            // from roi.x0.
            if (!d->alVuelo()) mapa_ = p.mapa(*d, roi);
            f_ = fuenteDe(p, e);
        }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            // Where nothing moves, the input's own pixels.
            const int a =
                y < alcance_.y0 || y >= alcance_.y1 ? x0 + n : std::clamp(alcance_.x0, x0, x0 + n);
            // Pixels from a to z are sampled, the rest read directly. For x0 = 0, n = 10 and a
            // reach of 3 to 7, that is 0–2 direct, 3–6 sampled, 7–9 direct. On a row above or
            // below the reach a is already 10, and the max keeps z from falling back to 7 and
            // writing pixels twice.
            const int z = std::max(a, std::clamp(alcance_.x1, x0, x0 + n));
            if (a > x0) directo(y, x0, a - x0, out);
            if (z < x0 + n) directo(y, z, x0 + n - z, out + (z - x0));
            if (a < z) muestrear(h, y, a, z - a, out + (a - x0));
        }

    private:
        void directo(int y, int x0, int n, Px* out) const {
            // A source that can be evaluated at a point is asked at the pixel centres; otherwise
            // stored pixels are used, and with neither the span is transparent.
            if (f_.puntual) {
                for (int i = 0; i < n; ++i)
                    out[i] = f_.puntual->punto(x0 + i + 0.5, y + 0.5);
            } else if (f_.r) {
                filaDeFuente(f_, y, x0, n, out);
            } else {
                std::fill(out, out + n, Px{});
            }
        }
        void muestrear(Hilo& h, int y, int x0, int n, Px* out) const {
            Ambito a(h);
            const float* q;
            if (mapa_) {
                // Two floats per pixel: with roi.x0 = 100, a span starting at 103 skips 6 floats.
                q = mapa_->fila(y) + 2 * std::size_t(x0 - roi.x0);
            } else {
                // Scratch space is counted in pixels of four floats, each holding two points: n =
                // 5 needs 10 floats, so 3 pixels.
                float* t = reinterpret_cast<float*>(h.tomar((n + 1) / 2));
                d_.mapearFila(y, x0, n, t);
                q = t;
            }
            if (!cercano_) {
                muestrearPuntos(f_, n, q, out);
                return;
            }
            for (int i = 0; i < n; ++i) {
                const float qx = q[2 * i], qy = q[2 * i + 1];
                // Non-finite points are caught before the nearest pixel is looked up, since they
                // have none.
                out[i] = std::isfinite(qx) && std::isfinite(qy) ? img::cercano(f_, qx, qy) : Px{};
            }
        }

        // Refers to the object held by the node's shared pointer, so the node must outlive this
        // evaluator.
        const Deformacion& d_;
        bool cercano_;
        Caja alcance_;
        std::shared_ptr<const MapaDeformacion> mapa_;
        Fuente f_;
    };

    std::shared_ptr<const Deformacion> d_;
};

} // namespace

Imagen deformar(const Imagen& entrada, std::shared_ptr<const Deformacion> d) {
    if (entrada.vacia() || !d) return {};
    const Nodo& n = *entrada.nodo();
    // The inner step must show something everywhere (no extent of its own to cut the picture
    // at) and sample its input the same way the outer step would.
    if (const auto* previa = dynamic_cast<const NodoDeformacion*>(&n);
        previa && previa->extension.esInfinito() && !previa->entradas[0]->cercano)
        return deformar(Imagen(previa->entradas[0]),
                        std::make_shared<Compuesta>(std::move(d), previa->deformacion()));
    // An affine transform folds in the same way, under the same two conditions on extent and
    // sampling. Each recursive call strips one step from the input, so a warp of a zoom of a
    // clamped picture ends as one node on the clamped picture.
    PNodo base;
    if (const Afin* t = afinDe(n, &base); t && base->extension.esInfinito() && !base->cercano)
        return deformar(Imagen(base), std::make_shared<Compuesta>(
                                          std::move(d), std::make_shared<DeformacionAfin>(*t)));
    return Imagen(std::make_shared<NodoDeformacion>(entrada.nodo(), std::move(d)));
}

} // namespace tarvela
