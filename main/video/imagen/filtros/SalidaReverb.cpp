// The result of Reverb AV in one pass (see SalidaReverb.h): the enlargement of the glow's
// blur and the zoomed feedback are sampled row by row beside the picture, with the feedback's
// columns and weights worked out once per render (the zoom has no rotation, so every row
// samples the same columns).

#include "video/imagen/filtros/SalidaReverb.h"
#include "video/imagen/filtros/Ampliacion.h"

#include "video/imagen/Nodo.h"

#include <cmath>
#include <vector>

namespace tarvela {

using namespace img;

namespace {

class NodoSalidaReverb : public Nodo {
public:
    NodoSalidaReverb(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> b,
                     std::shared_ptr<const Nodo> c, const ParametrosSalidaReverb& p)
        : p_(p) {
        extension = s->extension;
        caja = s->caja;
        entradas = {std::move(s), std::move(b), std::move(c)};
    }

    // The half-size column (row) whose centre lies at or left of (below) the point sampled
    // for full-size column (row) x.
    static double mitadColumna(double x, double centro, double zoom) {
        return ((x + 0.5 - centro) / zoom + centro) / 2 - 0.5;
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = roi;
        porEntrada[1] = {mitadAbajo(roi.x0 - 1), mitadAbajo(roi.y0 - 1), mitadAbajo(roi.x1) + 1,
                         mitadAbajo(roi.y1) + 1};
        const auto desde = [&](int v, double centro) {
            return suelo(mitadColumna(v, centro, p_.zoom));
        };
        porEntrada[2] = {desde(roi.x0, p_.cx), desde(roi.y0, p_.cy), desde(roi.x1 - 1, p_.cx) + 2,
                         desde(roi.y1 - 1, p_.cy) + 2};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, ent, p_);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, std::span<const Evaluador* const> ent, const ParametrosSalidaReverb& p)
            : Evaluador(roi), s_(*ent[0]), b_(*ent[1]), c_(*ent[2]), p_(p) {
            excede = true;
            columna_.resize(std::size_t(std::max(0, roi.ancho())));
            peso_.resize(columna_.size());
            for (int x = roi.x0; x < roi.x1; ++x) {
                const double u = mitadColumna(x, p.cx, p.zoom);
                const double i = std::floor(u);
                columna_[std::size_t(x - roi.x0)] = int(i);
                peso_[std::size_t(x - roi.x0)] = float(u - i);
            }
        }

        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            Ambito a(h);
            pedir(s_, h, y, x0, n, out);
            const Px* b = filaMitadMezclada(b_, h, y, x0, n);
            // The two feedback rows around the sampled row, blended, over the columns the
            // row samples.
            const double v = mitadColumna(y, p_.cy, p_.zoom);
            const double j = std::floor(v);
            const float fy = float(v - j);
            const int k0 = x0 - roi.x0;
            const int ia = columna_[std::size_t(k0)];
            const int m = columna_[std::size_t(k0 + n - 1)] + 2 - ia;
            Px* c = h.tomar(m);
            const Px* c0 = filaCola(h, int(j), ia, m);
            const Px* c1 = filaCola(h, int(j) + 1, ia, m);
            for (int i = 0; i < m; ++i)
                c[i] = c0[i] + (c1[i] - c0[i]) * fy;

            const float k = float(p_.intensidad);
            const float r = float(p_.retencion);
            const Px retencion{r, r, r, 1.0f}, mitad{0.5f, 0.5f, 0.5f, 1.0f};
            const int* columna = columna_.data() + k0;
            const float* peso = peso_.data() + k0;
            recorrerAmpliada(b, x0, n, [&](int i, Px bi) {
                const Px s = out[i];
                const Px kb = bi * k;
                const Px g = s + kb - s * kb;
                const Px* q = c + (columna[i] - ia);
                const Px d = (q[0] + (q[1] - q[0]) * peso[i]) * retencion;
                // In the alpha lane both products are αg·αd: l = αg + αd − αg·αd there.
                const Px l = g + d - minimo(g * d[canalA], d * g[canalA]);
                const Px mm = l * mitad;
                out[i] = mm + g - mm * g;
            });
        }

    private:
        // Pixels ia … ia + m − 1 of feedback row j: read where they lie when the clamped
        // picture holds them as floats, otherwise into the thread's scratch.
        const Px* filaCola(Hilo& h, int j, int ia, int m) const {
            if (const Px* f = enMemoria(c_, j, ia, m)) return f;
            Px* f = h.tomar(m);
            pedir(c_, h, j, ia, m, f);
            return f;
        }

        const Evaluador& s_;
        const Evaluador& b_;
        const Evaluador& c_;
        ParametrosSalidaReverb p_;
        std::vector<int> columna_;
        std::vector<float> peso_;
    };

    ParametrosSalidaReverb p_;
};

} // namespace

Imagen salidaReverb(const Imagen& s, const Imagen& difusa, const Imagen& cola,
                    const ParametrosSalidaReverb& p) {
    if (s.vacia() || difusa.vacia() || cola.vacia()) return s;
    return Imagen(std::make_shared<NodoSalidaReverb>(s.nodo(), difusa.nodo(), cola.nodo(), p));
}

} // namespace tarvela
