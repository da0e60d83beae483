// The visualiser's glow: CIBloom's screen of a blur over the picture, the blur computed on
// the picture at half size (see Resplandor.h). The screen is CIBloom's own formula; only
// where b comes from differs.

#include "video/imagen/filtros/Resplandor.h"
#include "video/imagen/filtros/Ampliacion.h"
#include "video/imagen/filtros/Bloom.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/Nodo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvela {

namespace img {

const Px* filaMitadMezclada(const Evaluador& mitad, Hilo& h, int y, int x0, int n) {
    // Half-size columns ia … ia + m − 1 of the two half-size rows around row y: the
    // columns around the first pixel's centre through those around the last's.
    const int ia = mitadAbajo(x0 - 1), m = mitadAbajo(x0 + n - 1) + 2 - ia;
    const int j = mitadAbajo(y - 1);
    Px* t = h.tomar(m);
    const float fy = (y & 1) ? 0.25f : 0.75f;
    const Px* a0 = enMemoria(mitad, j, ia, m);
    const Px* a1 = enMemoria(mitad, j + 1, ia, m);
    if (a0 && a1) {
        for (int i = 0; i < m; ++i)
            t[i] = a0[i] + (a1[i] - a0[i]) * fy;
    } else {
        Px* otra = h.tomar(m);
        pedir(mitad, h, j, ia, m, t);
        pedir(mitad, h, j + 1, ia, m, otra);
        for (int i = 0; i < m; ++i)
            t[i] += (otra[i] - t[i]) * fy;
    }
    return t - ia;
}

} // namespace img

using namespace img;

namespace {

// Radii below this keep the full-size blur: at half size the blur would be too narrow for
// its few taps to stay a smooth bell.
constexpr double radioMinimo = 4;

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
        Ev(const Caja& roi, const Evaluador& e) : Evaluador(roi), e_(e) {
            excede = e.excede;
            // An input that reduced itself as it was computed is read where it lies.
            if (const Raster* m = e.mitad(); m &&
                                             m->caja.interseccion(roi).ancho() == roi.ancho() &&
                                             m->caja.interseccion(roi).alto() == roi.alto())
                hecha_ = m;
        }
        const Raster* raster() const override { return hecha_; }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            if (hecha_) {
                hecha_->leer(y, x0, n, out);
                return;
            }
            Ambito a(h);
            const Px* arriba = enMemoria(e_, 2 * y + 1, 2 * x0, 2 * n);
            const Px* abajo = enMemoria(e_, 2 * y, 2 * x0, 2 * n);
            if (arriba && abajo) {
                reducir(arriba, abajo, n, out);
                return;
            }
            // An 8-bit picture (a frame, clamped) is read where it lies, each pixel
            // converted as it is summed; the rest of the row as the input gives it.
            Caja d;
            if (const Raster* r = raster8(e_, d); r && 2 * y >= d.y0 && 2 * y + 1 < d.y1) {
                const int ka = std::clamp(mitadAbajo(d.x0 + 1) - x0, 0, n);
                const int kz = std::clamp(mitadAbajo(d.x1) - x0, ka, n);
                const uint8_t* a8 =
                    r->bytesFila(2 * y + 1) + 8 * std::ptrdiff_t(x0 + ka) - 4 * r->caja.x0;
                const uint8_t* b8 =
                    r->bytesFila(2 * y) + 8 * std::ptrdiff_t(x0 + ka) - 4 * r->caja.x0;
                // Four pixels of each row at a time, converted as filaDesde8 does.
                int k = ka;
                Px a[4], b[4];
                for (; k + 2 <= kz; k += 2, a8 += 16, b8 += 16) {
                    filaDesde8(a8, 4, a);
                    filaDesde8(b8, 4, b);
                    out[k] = ((b[0] + b[1]) + (a[0] + a[1])) * 0.25f;
                    out[k + 1] = ((b[2] + b[3]) + (a[2] + a[3])) * 0.25f;
                }
                if (k < kz)
                    out[k] =
                        ((desde8(b8) + desde8(b8 + 4)) + (desde8(a8) + desde8(a8 + 4))) * 0.25f;
                pedidas(h, y, x0, ka, out);
                pedidas(h, y, x0 + kz, n - kz, out + kz);
                return;
            }
            pedidas(h, y, x0, n, out);
        }

    private:
        // Pixels x0 … x0 + n − 1 from the input's rows as it gives them.
        void pedidas(Hilo& h, int y, int x0, int n, Px* out) const {
            if (n <= 0) return;
            Ambito a(h);
            Px* f = h.tomar(2 * n);
            Px* g = h.tomar(2 * n);
            pedir(e_, h, 2 * y + 1, 2 * x0, 2 * n, f);
            pedir(e_, h, 2 * y, 2 * x0, 2 * n, g);
            reducir(f, g, n, out);
        }

        const Raster* hecha_ = nullptr;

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
        regionMitad(roi, porEntrada[0]);
    }
    // The half-size pixels that the enlarged pixels of roi read.
    static void regionMitad(const Caja& roi, Caja& mitad) {
        mitad = {mitadAbajo(roi.x0 - 1), mitadAbajo(roi.y0 - 1), mitadAbajo(roi.x1) + 1,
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
            const Px* c = filaMitadMezclada(e_, h, y, x0, n);
            recorrerAmpliada(c, x0, n, [&](int k, Px v) { out[k] = v; });
        }

    private:
        const Evaluador& e_;
    };
};

// The glow's screen of a half-size blur enlarged as NodoDoble does, in one pass: the
// enlargement computed along each row beside the screen, the picture read in place when it
// is in memory.
class NodoResplandorDeMitad : public Nodo {
public:
    NodoResplandorDeMitad(std::shared_ptr<const Nodo> s, std::shared_ptr<const Nodo> mitad, float k)
        : k_(k) {
        const NodoDoble doble(mitad);
        extension = s->extension.unido(doble.extension);
        caja = s->caja.unida(doble.caja);
        entradas = {std::move(s), std::move(mitad)};
    }

    void regiones(Preparacion& p, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = roi;
        NodoDoble::regionMitad(roi, porEntrada[1]);
        (void)p;
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0], *ent[1], k_);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& s, const Evaluador& b, float k)
            : Evaluador(roi), s_(s), b_(b), k_(k) {
            excede = !(k >= 0 && k <= 1) || s.excede || b.excede;
        }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            Ambito a(h);
            const Px* c = filaMitadMezclada(b_, h, y, x0, n);
            const Px* s = enMemoria(s_, y, x0, n);
            if (!s) {
                pedir(s_, h, y, x0, n, out);
                s = out;
            }
            const float k = k_;
            recorrerAmpliada(c, x0, n, [&](int i, Px b) {
                const Px kb = b * k;
                out[i] = s[i] + kb - s[i] * kb;
            });
        }

    private:
        const Evaluador& s_;
        const Evaluador& b_;
        float k_;
    };

    float k_;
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

Imagen resplandorDeMitad(const Imagen& s, const Imagen& difusa, double k) {
    if (s.vacia() || difusa.vacia()) return mezclaBloom(s, ampliadaAlDoble(difusa), k);
    if (!std::isfinite(k)) k = 0.5;
    return Imagen(std::make_shared<NodoResplandorDeMitad>(s.nodo(), difusa.nodo(), float(k)));
}

Imagen resplandor(const Imagen& imagen, double radio, double intensidad) {
    const Rectangulo e = imagen.extension();
    if (!(radio >= radioMinimo) || e.esInfinito() || e.esVacio())
        return crearFiltro(
            "CIBloom",
            {{clave::imagen, imagen}, {clave::radio, radio}, {clave::intensidad, intensidad}});
    return resplandorDeMitad(imagen, difusaDeMitad(reducidaAMitad(imagen), radio), intensidad)
        .recortada(e);
}

} // namespace tarvela
