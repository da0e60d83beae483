// The visualiser's glow: CIBloom's screen of a blur over the picture, the blur computed on
// the picture at half size (see Resplandor.h). The screen is CIBloom's own formula; only
// where b comes from differs.

#include "video/imagen/filtros/Resplandor.h"
#include "video/imagen/filtros/Bloom.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/Nodo.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

// Radii below this keep the full-size blur: at half size the blur would be too narrow for
// its few taps to stay a smooth bell.
constexpr double radioMinimo = 4;

// ⌊v/2⌋, for negative v too.
inline int mitadAbajo(int v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

// The picture at half size: pixel (i, j) is the mean of pixels 2i and 2i + 1 of rows 2j and
// 2j + 1.
class NodoMitad : public Nodo {
public:
    explicit NodoMitad(std::shared_ptr<const Nodo> e) {
        const Rectangulo& x = e->extension;
        extension = {x.x0 / 2, x.y0 / 2, x.x1 / 2, x.y1 / 2};
        const Caja& c = e->caja;
        caja = c.vacia() ? Caja{}
                         : Caja{mitadAbajo(c.x0), mitadAbajo(c.y0), mitadAbajo(c.x1 + 1),
                                mitadAbajo(c.y1 + 1)};
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = {2 * roi.x0, 2 * roi.y0, 2 * roi.x1, 2 * roi.y1};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0]);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e) : Evaluador(roi), e_(e) { excede = e.excede; }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            Ambito a(h);
            Px* arriba = h.tomar(2 * n);
            Px* abajo = h.tomar(2 * n);
            pedir(e_, h, 2 * y + 1, 2 * x0, 2 * n, arriba);
            pedir(e_, h, 2 * y, 2 * x0, 2 * n, abajo);
            for (int k = 0; k < n; ++k)
                out[k] = ((abajo[2 * k] + abajo[2 * k + 1]) + (arriba[2 * k] + arriba[2 * k + 1])) *
                         0.25f;
        }

    private:
        const Evaluador& e_;
    };
};

// The picture at twice the size, bilinear: the centre of pixel x lies at x/2 − ¼ in input
// pixels, between input pixels x/2 − 1 and x/2 (weights ¼, ¾) for even x, (x − 1)/2 and
// (x + 1)/2 (¾, ¼) for odd x; rows alike.
class NodoDoble : public Nodo {
public:
    explicit NodoDoble(std::shared_ptr<const Nodo> e) {
        const Rectangulo& x = e->extension;
        extension = {2 * x.x0, 2 * x.y0, 2 * x.x1, 2 * x.y1};
        caja = e->caja.vacia() ? Caja{}
                               : Caja{2 * e->caja.x0 - 1, 2 * e->caja.y0 - 1, 2 * e->caja.x1 + 1,
                                      2 * e->caja.y1 + 1}
                                     .interseccion(Caja::infinita());
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = {mitadAbajo(roi.x0 - 1), mitadAbajo(roi.y0 - 1), mitadAbajo(roi.x1) + 1,
                         mitadAbajo(roi.y1) + 1};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0]);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e) : Evaluador(roi), e_(e) { excede = e.excede; }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            Ambito a(h);
            // Input columns ia … ia + m − 1 of the two input rows around row y, blended.
            const int ia = mitadAbajo(x0 - 1), m = mitadAbajo(x0 + n) + 2 - ia;
            const int j = mitadAbajo(y - 1);
            Px* t = h.tomar(m);
            Px* otra = h.tomar(m);
            pedir(e_, h, j, ia, m, t);
            pedir(e_, h, j + 1, ia, m, otra);
            const float fy = (y & 1) ? 0.25f : 0.75f;
            for (int i = 0; i < m; ++i)
                t[i] += (otra[i] - t[i]) * fy;
            const Px* c = t - ia; // c[i]: input column i
            int k = 0, x = x0;
            if (x & 1) { // odd: ¾ of column (x − 1)/2, ¼ of the next
                const int i = mitadAbajo(x);
                out[k++] = c[i] + (c[i + 1] - c[i]) * 0.25f;
                ++x;
            }
            // Pairs of an even and an odd pixel around column x/2.
            for (const Px* q = c + mitadAbajo(x); k + 2 <= n; k += 2, ++q) {
                out[k] = q[-1] + (q[0] - q[-1]) * 0.75f;
                out[k + 1] = q[0] + (q[1] - q[0]) * 0.25f;
            }
            if (k < n) {
                const Px* q = c + mitadAbajo(x0 + k);
                out[k] = q[-1] + (q[0] - q[-1]) * 0.75f;
            }
        }

    private:
        const Evaluador& e_;
    };
};

} // namespace

Imagen resplandor(const Imagen& imagen, double radio, double intensidad) {
    const Rectangulo e = imagen.extension();
    if (!(radio >= radioMinimo) || e.esInfinito() || e.esVacio())
        return crearFiltro(
            "CIBloom",
            {{clave::imagen, imagen}, {clave::radio, radio}, {clave::intensidad, intensidad}});
    const Imagen mitad(std::make_shared<NodoMitad>(imagen.nodo()));
    const Imagen difusa =
        crearFiltro("CIGaussianBlur",
                    {{clave::imagen, mitad}, {clave::radio, std::sqrt((radio * radio - 1) / 4)}});
    const Imagen b(std::make_shared<NodoDoble>(difusa.nodo()));
    return mezclaBloom(imagen, b, intensidad).recortada(e);
}

} // namespace tarvela
