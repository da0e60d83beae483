// CIPixellate: squares of one colour on a grid fixed by a centre.
//
// inputImage (required), inputCenter c (default (150, 150)), inputScale s (default 8; below 1,
// or not a number, counts as 1; at most 10⁶; fractional sizes allowed). The block of a point p is
// k = ⌊(p − c)/s⌋ per axis; its colour is the input sampled bilinearly at the block's centre
// c + (k + ½)·s. A block corner lies on c, so with s = 1 and c on whole pixels the input comes
// back unchanged. Same extent as the input (the engine passes clamped inputs, so border
// blocks are full).

#include "video/imagen/Filtros.h"
#include "video/imagen/Nodo.h"
#include "video/imagen/filtros/Entradas.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class NodoPixelar : public Nodo {
public:
    NodoPixelar(std::shared_ptr<const Nodo> e, double cx, double cy, double s)
        : cx_(cx), cy_(cy), s_(s) {
        extension = e->extension;
        caja = e->caja;
        entradas = {std::move(e)};
    }

    // Block index of pixel coordinate i along an axis with centre c.
    int bloque(int i, double c) const { return suelo((i + 0.5 - c) / s_); }
    double muestra(int k, double c) const { return c + (k + 0.5) * s_; }

    // The input pixels around the centres of the blocks that roi touches.
    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        const double x0 = muestra(bloque(roi.x0, cx_), cx_),
                     x1 = muestra(bloque(roi.x1 - 1, cx_), cx_);
        const double y0 = muestra(bloque(roi.y0, cy_), cy_),
                     y1 = muestra(bloque(roi.y1 - 1, cy_), cy_);
        porEntrada[0] = {suelo(x0 - 0.5), suelo(y0 - 0.5), suelo(x1 - 0.5) + 2,
                         suelo(y1 - 0.5) + 2};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, *ent[0], *this);
    }

private:
    // The colour of every block that roi touches, then rows filled from that table.
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, const NodoPixelar& n)
            : Evaluador(roi), n_(n) {
            excede = e.excede;
            if (roi.vacia()) return;
            bx0_ = n.bloque(roi.x0, n.cx_);
            by0_ = n.bloque(roi.y0, n.cy_);
            nbx_ = n.bloque(roi.x1 - 1, n.cx_) - bx0_ + 1;
            const int nby = n.bloque(roi.y1 - 1, n.cy_) - by0_ + 1;
            columna_.resize(std::size_t(roi.ancho()));
            for (int x = roi.x0; x < roi.x1; ++x)
                columna_[std::size_t(x - roi.x0)] = n.bloque(x, n.cx_) - bx0_;
            tabla_.resize(std::size_t(nbx_) * std::size_t(nby));

            // Two input rows per row of blocks, over the span of the block centres.
            const int xa = suelo(n.muestra(bx0_, n.cx_) - 0.5);
            const int xz = suelo(n.muestra(bx0_ + nbx_ - 1, n.cx_) - 0.5) + 2;
            p.paraCada(nby, [&](int j, Hilo& h) {
                Ambito a(h);
                const double v = n.muestra(by0_ + j, n.cy_) - 0.5;
                const int f = suelo(v);
                const float fy = float(v - f);
                Px* abajo = h.tomar(xz - xa);
                Px* arriba = h.tomar(xz - xa);
                pedir(e, h, f, xa, xz - xa, abajo);
                pedir(e, h, f + 1, xa, xz - xa, arriba);
                for (int i = 0; i < nbx_; ++i) {
                    const double u = n.muestra(bx0_ + i, n.cx_) - 0.5;
                    const int c = suelo(u);
                    const float fx = float(u - c);
                    const int k = c - xa;
                    const Px b = abajo[k] + (abajo[k + 1] - abajo[k]) * fx;
                    const Px t = arriba[k] + (arriba[k + 1] - arriba[k]) * fx;
                    tabla_[std::size_t(j) * std::size_t(nbx_) + std::size_t(i)] = b + (t - b) * fy;
                }
            });
        }

        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            const Px* t =
                tabla_.data() + std::size_t(n_.bloque(y, n_.cy_) - by0_) * std::size_t(nbx_);
            const int* col = columna_.data() + (x0 - roi.x0);
            for (int i = 0; i < n; ++i)
                out[i] = t[col[i]];
        }

    private:
        const NodoPixelar& n_;
        int bx0_ = 0, by0_ = 0, nbx_ = 0;
        std::vector<int> columna_;
        std::vector<Px> tabla_;
    };

    double cx_, cy_, s_;
};

} // namespace

Imagen filtroPixelar(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Vector c = centroDe(p);
    const double s = tamanoBloque(p);
    return Imagen(std::make_shared<NodoPixelar>(img.nodo(), c.x(), c.y(), s));
}

} // namespace tarvela
