// CIRippleTransition: a circular wave runs out from the centre as time goes from 0 to 1,
// revealing the target behind it.
//
// inputImage (the source) and inputTargetImage (both required; an empty one is transparent),
// inputShadingImage (required, finite: the light on the wave), inputCenter c (default
// (150, 150)), inputExtent E (default (0, 0, 300, 300), as (x, y, width, height)), inputTime
// (default 0, limited to 0…1), inputWidth W (default 100; below 0.001 counts as 0.001),
// inputScale k (default 50).
//
// With M the distance from c to the farthest corner of E, the front is at ρ = time·(M + W);
// for the point p, v = p − c, r = |v|, u = 2·(r − ρ)/W:
//   u ≥ 1 (outside the wave): the source at p;  u ≤ −1 (inside): the target at p;
//   otherwise the source (u > 0) or the target (u ≤ 0) sampled at q = p − (v/r)·k·sin(π·u),
//   with the shading image sampled at (its horizontal middle, its bottom + its height·
//   (1 + cos π·u)/2) composited over it (source-over): the shading's top on the crest. The
//   sample height is kept on the shading's pixel centres (½ inside its extent).
// sin(π·u) and the shading colour are read from tables of u. The output is limited to E.

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"
#include "video/imagen/filtros/Entradas.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

constexpr int pasosTabla = 2048; // over u ∈ [−1, 1]

struct Onda {
    double cx, cy, frente, ancho, escala;
};

class NodoTransicionOnda : public Nodo {
public:
    NodoTransicionOnda(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> t,
                       std::shared_ptr<const Nodo> luz, const Rectangulo& e, const Onda& o)
        : o_(o) {
        extension = e;
        caja = cajaDe(e);
        entradas = {std::move(s), std::move(t), std::move(luz)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        const int m = int(std::ceil(std::min(std::abs(o_.escala), 1e6))) + 2;
        porEntrada[0] = porEntrada[1] = roi.agrandada(m, m);
        porEntrada[2] = entradas[2]->caja;
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, ent, o_, entradas[2]->extension);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, std::span<const Evaluador* const> ent, const Onda& o,
           const Rectangulo& luz)
            : Evaluador(roi), o_(o), seno_(pasosTabla + 2), luz_(pasosTabla + 2) {
            excede = ent[0]->excede || ent[1]->excede || ent[2]->excede;
            if (roi.vacia()) return;
            fuente_ = fuenteDe(p, *ent[0]);
            destino_ = fuenteDe(p, *ent[1]);
            const Fuente sombra = fuenteDe(p, *ent[2]);
            const double mx = (luz.x0 + luz.x1) / 2;
            const double lo = luz.y0 + 0.5, hi = std::max(lo, luz.y1 - 0.5);
            for (int i = 0; i <= pasosTabla; ++i) {
                const double u = -1 + 2.0 * i / pasosTabla;
                seno_[std::size_t(i)] = float(std::sin(M_PI * u));
                const double y =
                    std::clamp(luz.y0 + luz.alto() * (1 + std::cos(M_PI * u)) / 2, lo, hi);
                luz_[std::size_t(i)] = bilineal(sombra, mx, y);
            }
            seno_[pasosTabla + 1] = seno_[pasosTabla];
            luz_[pasosTabla + 1] = luz_[pasosTabla];
        }

        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            if (n <= 0) return;
            Ambito a(h);
            const double vy = y + 0.5 - o_.cy;
            const double fuera = o_.frente + o_.ancho / 2, dentro = o_.frente - o_.ancho / 2;
            // Outside the wave the squared distance decides, without a square root.
            const double fuera2 = fuera * fuera, dentro2 = dentro > 0 ? dentro * dentro : -1;
            // 0 outside the wave (the source), 2 inside (the target), 1 on it.
            const auto zona = [&](int i) {
                const double vx = x0 + i + 0.5 - o_.cx;
                const double r2 = vx * vx + vy * vy;
                if (r2 >= fuera2) return 0;
                if (r2 <= dentro2) return 2;
                const double r = std::sqrt(r2);
                if (r >= fuera) return 0;
                if (r <= dentro) return 2;
                return 1;
            };
            // The zone grows as the distance shrinks, and the distance falls along the row up
            // to the pixel nearest the centre, then rises: the row is cut into five runs
            // (outside, wave, inside, wave, outside; any may be empty) at the points found
            // by bisection.
            const auto dx = [&](int i) { return std::abs(x0 + i + 0.5 - o_.cx); };
            const double c = o_.cx - x0;
            int m = c > 0 ? (c < n ? int(c) : n - 1) : 0;
            while (m > 0 && dx(m - 1) < dx(m))
                --m;
            while (m + 1 < n && dx(m + 1) < dx(m))
                ++m;
            const auto primero = [](int lo, int hi, auto cumple) { // the first in [lo, hi)
                while (lo < hi) {
                    const int k = lo + (hi - lo) / 2;
                    if (cumple(k))
                        hi = k;
                    else
                        lo = k + 1;
                }
                return lo;
            };
            const int ondaI = primero(0, m + 1, [&](int i) { return zona(i) >= 1; });
            const int dentroI = primero(ondaI, m + 1, [&](int i) { return zona(i) == 2; });
            const int ondaD = primero(m + 1, n, [&](int i) { return zona(i) <= 1; });
            const int fueraD = primero(ondaD, n, [&](int i) { return zona(i) == 0; });
            leer(fuente_, y, x0, ondaI, out);
            leer(destino_, y, x0 + dentroI, ondaD - dentroI, out + dentroI);
            leer(fuente_, y, x0 + fueraD, n - fueraD, out + fueraD);

            // The pixels on the wave, gathered by the picture they sample (the source's
            // from the front of the arrays, the target's from the back), are sampled in
            // one batch each.
            const int nw = dentroI - ondaI + fueraD - ondaD;
            int* cual = reinterpret_cast<int*>(h.tomar((nw + 3) / 4));
            double* qx = reinterpret_cast<double*>(h.tomar((nw + 1) / 2));
            double* qy = reinterpret_cast<double*>(h.tomar((nw + 1) / 2));
            Px* luces = h.tomar(nw);
            Px* muestras = h.tomar(nw);
            const bool una = fuente_ == destino_;
            int ns = 0, nt = nw;
            const double aU = 2 / o_.ancho;
            const auto onda = [&](int i) {
                const double vx = x0 + i + 0.5 - o_.cx;
                const double r = std::sqrt(vx * vx + vy * vy);
                const double u = (r - o_.frente) * aU;
                const float w = float((u + 1) * (pasosTabla / 2.0));
                const int k = std::clamp(int(w), 0, pasosTabla);
                const float f = w - float(k);
                const float sen =
                    seno_[std::size_t(k)] + (seno_[std::size_t(k) + 1] - seno_[std::size_t(k)]) * f;
                const double d = r > 0 ? o_.escala * sen / r : 0;
                const int e = u > 0 || una ? ns++ : --nt;
                cual[e] = i;
                qx[e] = x0 + i + 0.5 - vx * d;
                qy[e] = y + 0.5 - vy * d;
                luces[e] =
                    luz_[std::size_t(k)] + (luz_[std::size_t(k) + 1] - luz_[std::size_t(k)]) * f;
            };
            for (int i = ondaI; i < dentroI; ++i)
                onda(i);
            for (int i = ondaD; i < fueraD; ++i)
                onda(i);
            muestrearPuntosDobles(fuente_, ns, qx, qy, muestras);
            muestrearPuntosDobles(destino_, nw - nt, qx + nt, qy + nt, muestras + nt);
            for (int e = 0; e < nw; ++e)
                if (e < ns || e >= nt)
                    out[cual[e]] = luces[e] + muestras[e] * (1.0f - luces[e][canalA]);
        }

    private:
        static void leer(const Fuente& f, int y, int x0, int n, Px* out) {
            if (f.puntual) {
                for (int i = 0; i < n; ++i)
                    out[i] = f.puntual->punto(x0 + i + 0.5, y + 0.5);
            } else if (f.r) {
                filaDeFuente(f, y, x0, n, out);
            } else {
                std::fill(out, out + n, Px{});
            }
        }

        Onda o_;
        Fuente fuente_, destino_;
        std::vector<float> seno_;
        std::vector<Px> luz_;
    };

    Onda o_;
};

} // namespace

Imagen filtroTransicionOnda(const Parametros& p) {
    if (!p.tieneImagen(clave::imagen) || !p.tieneImagen(clave::destino)) return {};
    const Imagen luz = p.imagen("inputShadingImage");
    if (luz.vacia() || luz.extension().esInfinito()) return {};
    const Vector ev = p.vector(clave::extension, {0, 0, 300, 300});
    const Rectangulo e = Rectangulo::de(ev[0], ev[1], ev[2], ev[3]);
    if (e.esVacio() || e.esInfinito()) return {};
    Imagen s = p.imagen(clave::imagen), t = p.imagen(clave::destino);
    const Imagen nada = Imagen::color({0, 0, 0, 0}).recortada(Rectangulo::de(0, 0, 1, 1));
    const Vector c = centroDe(p);
    const auto finito = [&](std::string_view k, double d) {
        const double v = p.numero(k, d);
        return std::isfinite(v) ? v : d;
    };
    const double tiempo = std::clamp(finito(clave::tiempo, 0), 0.0, 1.0);
    const double ancho = std::max(finito(clave::ancho, 100), 0.001);
    const double escala = finito(clave::escala, 50);
    double m = 0;
    for (double x : {e.x0, e.x1})
        for (double y : {e.y0, e.y1})
            m = std::max(m, std::hypot(x - c.x(), y - c.y()));
    // An empty picture is transparent: a transparent stand-in keeps the node's inputs whole.
    if (s.vacia()) s = nada;
    if (t.vacia()) t = nada;
    const Onda o{c.x(), c.y(), tiempo * (m + ancho), ancho, escala};
    return Imagen(std::make_shared<NodoTransicionOnda>(s.nodo(), t.nodo(), luz.nodo(), e, o));
}

} // namespace tarvela
