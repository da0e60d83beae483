// CIHexagonalPixellate: hexagons of one colour, each the mean of the pixels it replaces.
//
// inputImage (required), inputCenter c (default (150, 150)), inputScale s (default 8; below
// 1, or not a number, counts as 1; at most 10⁶). Pointy-top hexagons of flat-to-flat width s
// on the lattice of centres c + i·(s, 0) + j·(s/2, s·√3/2): the cells of the points nearest
// to each centre. A pixel belongs to the hexagon that holds its centre, a hexagon's edge
// belonging to the hexagon on its right (along a row of pixels the hexagons are half-open
// runs [left, right)); its colour is the mean of the premultiplied input over all the pixels
// of that hexagon (beyond the region rendered too). Same extent as the input; the engine
// passes a clamped input, so the hexagons at the border are full.
//
// Two passes over runs of pixels: the sums of every hexagon (one job per row of hexagons, so
// each sum is added up in the same order whatever the threads), then the rows filled from
// the table of means. Along a row of pixels between two rows of centres, the hexagons of the
// lower and the upper row alternate in runs whose ends follow from the hexagon's shape: a
// half-width of s/2 within a quarter of the cell's height of its centre, narrowing to 0 at its
// top and bottom vertices.

#include "video/imagen/Filtros.h"
#include "video/imagen/Nodo.h"
#include "video/imagen/filtros/Entradas.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

// The lattice, and the runs of pixels of each hexagon along a row.
struct Rejilla {
    double cx, cy, s, h, rho; // h: distance between rows of centres; rho: centre to vertex

    Rejilla(double cx, double cy, double s)
        : cx(cx), cy(cy), s(s), h(s * std::sqrt(3.0) / 2), rho(s / std::sqrt(3.0)) {}

    double centroX(int i, int j) const { return cx + j * s / 2 + i * s; }
    double centroY(int j) const { return cy + j * h; }
    // Half the width of a hexagon at a height dy from its centre.
    double semiancho(double dy) const {
        if (dy <= rho / 2) return s / 2;
        return std::max(0.0, s * (rho - dy) / rho);
    }

    // f(i, j, a, b) for each run of pixels a ≤ x < b of row y, from xa to xz (exclusive),
    // that lies in hexagon (i, j), left to right.
    template <typename F> void tramos(int y, int xa, int xz, F f) const {
        const double py = y + 0.5;
        const int j0 = int(std::floor((py - cy) / h));
        const double m0 = semiancho(py - centroY(j0));
        const double x00 = centroX(0, j0);
        int x = xa;
        while (x < xz) {
            const double px = x + 0.5;
            const int i = int(std::floor((px - x00 + m0) / s));
            const double c = x00 + i * s;
            // Row j0's hexagon i holds [c − m0, c + m0); row j0 + 1's hexagon i the rest up to
            // the next one's left edge.
            const bool abajo = px < c + m0;
            const double fin = abajo ? c + m0 : c + s - m0;
            const int b = std::clamp(int(std::ceil(fin - 0.5)), x + 1, xz);
            f(i, abajo ? j0 : j0 + 1, x, b);
            x = b;
        }
    }
};

class NodoPixelarHexagonal : public Nodo {
public:
    NodoPixelarHexagonal(std::shared_ptr<const Nodo> e, double cx, double cy, double s)
        : r_(cx, cy, s) {
        extension = e->extension;
        caja = e->caja;
        entradas = {std::move(e)};
    }

    // Every pixel of the hexagons that roi touches: no farther than s from it.
    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        const int m = int(std::ceil(r_.s)) + 2;
        porEntrada[0] = roi.agrandada(m, m);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, *ent[0], r_);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, const Rejilla& r)
            : Evaluador(roi), r_(r) {
            excede = e.excede;
            if (roi.vacia()) return;
            // Rows of hexagons jA … jA + nj − 1, and in each the hexagons iA(j) … + ni − 1.
            jA_ = int(std::floor((roi.y0 - r.cy) / r.h)) - 1;
            nj_ = int(std::floor((roi.y1 - r.cy) / r.h)) + 2 - jA_ + 1;
            ni_ = int(std::ceil(roi.ancho() / r.s)) + 4;
            iA_.resize(std::size_t(nj_));
            for (int k = 0; k < nj_; ++k)
                iA_[std::size_t(k)] = int(std::floor((roi.x0 - r.centroX(0, jA_ + k)) / r.s)) - 1;
            tabla_.assign(std::size_t(nj_) * std::size_t(ni_), Px{});

            const Caja disponible = e.roi;
            p.paraCada(nj_, [&](int k, Hilo& h) {
                const int j = jA_ + k, ia = iA_[std::size_t(k)];
                const double yc = r.centroY(j);
                const int ya = std::max(int(std::floor(yc - r.rho - 0.5)), disponible.y0);
                const int yz = std::min(int(std::floor(yc + r.rho - 0.5)) + 1, disponible.y1 - 1);
                const int xa = std::max(int(std::floor(r.centroX(ia, j) - r.s)), disponible.x0);
                const int xz =
                    std::min(int(std::floor(r.centroX(ia + ni_ - 1, j) + r.s)), disponible.x1);
                if (ya > yz || xa >= xz) return;
                Ambito a(h);
                Px* fila = h.tomar(xz - xa);
                Px* suma = tabla_.data() + std::size_t(k) * std::size_t(ni_);
                std::vector<int> cuenta(std::size_t(ni_), 0);
                for (int y = ya; y <= yz; ++y) {
                    bool leida = false;
                    r.tramos(y, xa, xz, [&](int ci, int cj, int x0, int x1) {
                        if (cj != j || ci < ia || ci >= ia + ni_) return;
                        if (!leida) {
                            pedir(e, h, y, xa, xz - xa, fila);
                            leida = true;
                        }
                        Px t{};
                        for (int x = x0; x < x1; ++x)
                            t += fila[x - xa];
                        suma[ci - ia] += t;
                        cuenta[std::size_t(ci - ia)] += x1 - x0;
                    });
                }
                for (int i = 0; i < ni_; ++i)
                    suma[i] = cuenta[std::size_t(i)] > 0
                                  ? suma[i] * (1.0f / float(cuenta[std::size_t(i)]))
                                  : Px{};
            });
        }

        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            r_.tramos(y, x0, x0 + n, [&](int ci, int cj, int a, int b) {
                const int fj = cj - jA_;
                const int fi = fj >= 0 && fj < nj_ ? ci - iA_[std::size_t(fj)] : -1;
                const Px v = fi >= 0 && fi < ni_
                                 ? tabla_[std::size_t(fj) * std::size_t(ni_) + std::size_t(fi)]
                                 : Px{};
                std::fill(out + (a - x0), out + (b - x0), v);
            });
        }

    private:
        Rejilla r_;
        int jA_ = 0, nj_ = 0, ni_ = 0;
        std::vector<int> iA_;
        std::vector<Px> tabla_;
    };

    Rejilla r_;
};

} // namespace

Imagen filtroPixelarHexagonal(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Vector c = centroDe(p);
    const double s = tamanoBloque(p);
    return Imagen(std::make_shared<NodoPixelarHexagonal>(img.nodo(), c.x(), c.y(), s));
}

} // namespace tarvela
