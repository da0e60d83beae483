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

#include <array>
#include <cmath>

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
            for (int i = 0; i < pasadas; ++i) {
                // Each pass but the last covers every point the remaining passes reach.
                Raster& r = pasadas_[std::size_t(i)];
                r = p.nuevoRaster(i == pasadas - 1 ? roi : caja, excede);
                if (!r.datos) return;
                pasada(p, f, r, n.cx_, n.cy_, std::exp(-paso * double(1 << i)));
                f = Fuente{&r, r.caja};
            }
            salida_ = &pasadas_[std::size_t(pasadas - 1)];
        }

        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            if (salida_)
                salida_->leer(y, x0, n, out);
            else
                std::fill(out, out + n, Px{});
        }
        const Raster* raster() const override { return salida_; }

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

        std::array<Raster, maxPasadas> pasadas_;
        const Raster* salida_ = nullptr;
    };

    double cx_, cy_, k_;
};

} // namespace

Imagen filtroDesenfoqueZoom(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    Vector c = p.vector(clave::centro, {150, 150});
    if (!std::isfinite(c.x()) || !std::isfinite(c.y())) c = {150, 150};
    const double a = p.numero(clave::cantidad, 20);
    if (!(a > 0)) return img;
    return Imagen(
        std::make_shared<NodoDesenfoqueZoom>(img.nodo(), c.x(), c.y(), std::min(a, 99.0) / 100));
}

} // namespace tarvela
