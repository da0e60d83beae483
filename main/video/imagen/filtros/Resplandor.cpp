// The visualiser's glow: CIBloom's screen of a blur over the picture, the blur computed on
// the picture at half size (see Resplandor.h). The screen is CIBloom's own formula; only
// where b comes from differs.

#include "video/imagen/filtros/Resplandor.h"
#include "video/imagen/filtros/Bloom.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/Nodo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// Row y, pixels x0 … x0 + n − 1 of e where they lie in memory as floats (an input that holds
// its pixels is read in place, not copied); null when e does not hold them all.
const Px* enMemoria(const Evaluador& e, int y, int x0, int n) {
    const Raster* r = e.raster();
    if (!r || !r->flotante) return nullptr;
    const Caja& v = e.roi;
    const Caja& c = r->caja;
    if (y < std::max(v.y0, c.y0) || y >= std::min(v.y1, c.y1) || x0 < std::max(v.x0, c.x0) ||
        x0 + n > std::min(v.x1, c.x1))
        return nullptr;
    return r->filaFlot(y) + (x0 - c.x0);
}

// The picture at half size: pixel (i, j) is the mean of pixels 2i and 2i + 1 of rows 2j and
// 2j + 1.
class NodoMitad : public Nodo {
public:
    explicit NodoMitad(std::shared_ptr<const Nodo> e) {
        const Rectangulo& x = e->extension;
        extension = {x.x0 / 2, x.y0 / 2, x.x1 / 2, x.y1 / 2};
        // A bound without end stays so.
        const auto abajo = [](int v) { return std::abs(v) >= Caja::limite ? v : mitadAbajo(v); };
        const auto arriba = [&](int v) {
            return std::abs(v) >= Caja::limite ? v : mitadAbajo(v + 1);
        };
        const Caja& c = e->caja;
        caja = c.vacia() ? Caja{} : Caja{abajo(c.x0), abajo(c.y0), arriba(c.x1), arriba(c.y1)};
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
            const Px* arriba = enMemoria(e_, 2 * y + 1, 2 * x0, 2 * n);
            const Px* abajo = enMemoria(e_, 2 * y, 2 * x0, 2 * n);
            if (!arriba || !abajo) {
                Px* f = h.tomar(2 * n);
                Px* g = h.tomar(2 * n);
                pedir(e_, h, 2 * y + 1, 2 * x0, 2 * n, f);
                pedir(e_, h, 2 * y, 2 * x0, 2 * n, g);
                arriba = f;
                abajo = g;
            }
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
            // Input columns ia … ia + m − 1 of the two input rows around row y, blended: the
            // columns around the first pixel's centre through those around the last's.
            const int ia = mitadAbajo(x0 - 1), m = mitadAbajo(x0 + n - 1) + 2 - ia;
            const int j = mitadAbajo(y - 1);
            Px* t = h.tomar(m);
            const float fy = (y & 1) ? 0.25f : 0.75f;
            const Px* a0 = enMemoria(e_, j, ia, m);
            const Px* a1 = enMemoria(e_, j + 1, ia, m);
            if (a0 && a1) {
                for (int i = 0; i < m; ++i)
                    t[i] = a0[i] + (a1[i] - a0[i]) * fy;
            } else {
                Px* otra = h.tomar(m);
                pedir(e_, h, j, ia, m, t);
                pedir(e_, h, j + 1, ia, m, otra);
                for (int i = 0; i < m; ++i)
                    t[i] += (otra[i] - t[i]) * fy;
            }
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

// The blur at half size of σ′ = √((σ² − 1)/4).
Imagen difusaDeMitad(const Imagen& mitad, double radio) {
    return crearFiltro("CIGaussianBlur", {{clave::imagen, mitad},
                                          {clave::radio, std::sqrt((radio * radio - 1) / 4)}});
}

} // namespace

Imagen reducidaAMitad(const Imagen& imagen) {
    if (imagen.vacia()) return {};
    return Imagen(std::make_shared<NodoMitad>(imagen.nodo()));
}

Imagen ampliadaAlDoble(const Imagen& mitad) {
    if (mitad.vacia()) return {};
    return Imagen(std::make_shared<NodoDoble>(mitad.nodo()));
}

Imagen difusaAMitad(const Imagen& imagen, const Rectangulo& marco, double radio) {
    const Caja m = cajaDe(marco);
    if (imagen.vacia() || m.vacia()) return {};
    // The half-size columns and rows that the enlargement reads for the frame's pixels.
    const Caja c{mitadAbajo(m.x0 - 1), mitadAbajo(m.y0 - 1), mitadAbajo(m.x1) + 1,
                 mitadAbajo(m.y1) + 1};
    return difusaDeMitad(reducidaAMitad(imagen), radio).recortada(rectanguloDe(c));
}

Imagen resplandor(const Imagen& imagen, double radio, double intensidad) {
    const Rectangulo e = imagen.extension();
    if (!(radio >= radioMinimo) || e.esInfinito() || e.esVacio())
        return crearFiltro(
            "CIBloom",
            {{clave::imagen, imagen}, {clave::radio, radio}, {clave::intensidad, intensidad}});
    const Imagen b = ampliadaAlDoble(difusaDeMitad(reducidaAMitad(imagen), radio));
    return mezclaBloom(imagen, b, intensidad).recortada(e);
}

} // namespace tarvela
