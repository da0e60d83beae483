// CIAffineTile: a picture repeated over the whole plane.
//
// inputImage (required, with a finite extent), inputTransform (an Afin, default the
// identity). The input is transformed, then its extent (x0, y0, w, h) is repeated without
// end: o(p) = t(x0 + mod(px − x0, w), y0 + mod(py − y0, h)), t the transformed input, taken at
// the sample point itself (bilinear, with the footprint kept on the tile's own pixels), so a
// tile of fractional width never reads a neighbour's border or the transparency beyond it.
// A transform that samples the tiled plane reads the tile once at the exact point. Infinite
// extent.

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class NodoTeselaAfin : public Nodo {
public:
    explicit NodoTeselaAfin(std::shared_ptr<const Nodo> e) : t_(e->extension) {
        extension = Rectangulo::infinito();
        caja = Caja::infinita();
        entradas = {std::move(e)};
    }

    // The whole tile, whatever part of the plane is asked for.
    void regiones(Preparacion&, const Caja&, std::span<Caja> porEntrada) const override {
        porEntrada[0] = cajaDe(t_);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, *ent[0], t_);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, const Rectangulo& t)
            : Evaluador(roi), t_(t) {
            excede = e.excede;
            if (roi.vacia()) return;
            f_ = fuenteDe(p, e);
            // The tile's own pixels, repeated at its edges.
            if (f_.r) {
                f_.valida = f_.valida.interseccion(cajaDe(t));
                f_.sujetar = !f_.valida.vacia();
                if (!f_.sujetar) f_ = Fuente{};
            }
        }

        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            const double w = t_.ancho();
            const double py = envolver(y + 0.5, t_.y0, t_.alto());
            int i = 0;
            while (i < n) {
                // A run of samples one pixel apart until the tile's right edge.
                const double px = envolver(x0 + i + 0.5, t_.x0, w);
                const int k = std::min(n - i, std::max(1, int(std::ceil(t_.x1 - px))));
                muestrearLinea(f_, k, px, py, 1, 0, out + i);
                i += k;
            }
        }
        bool puntual() const override { return true; }
        Px punto(double x, double y) const override {
            return bilineal(f_, envolver(x, t_.x0, t_.ancho()), envolver(y, t_.y0, t_.alto()));
        }
        // Runs of the line that stay within one tile are sampled as lines of the tile.
        void linea(int n, double x, double y, double dx, double dy, Px* out) const override {
            int k = 0;
            while (k < n) {
                const double px = envolver(x + k * dx, t_.x0, t_.ancho());
                const double py = envolver(y + k * dy, t_.y0, t_.alto());
                const int m =
                    std::min({n - k, dentro(px, dx, t_.x0, t_.x1), dentro(py, dy, t_.y0, t_.y1)});
                muestrearLinea(f_, m, px, py, dx, dy, out + k);
                k += m;
            }
        }

    private:
        // How many steps from v, d apart, stay in [a, b) (at least 1).
        static int dentro(double v, double d, double a, double b) {
            double k = 1e9;
            if (d > 0) k = std::ceil((b - v) / d);
            if (d < 0) k = std::floor((v - a) / -d) + 1;
            return int(std::clamp(k, 1.0, 1e9));
        }
        // a + mod(v − a, l), in [a, a + l).
        static double envolver(double v, double a, double l) {
            const double m = std::fmod(v - a, l);
            const double r = a + (m < 0 ? m + l : m);
            return r < a + l ? r : a;
        }

        Rectangulo t_;
        Fuente f_;
    };

    Rectangulo t_;
};

} // namespace

Imagen filtroTeselaAfin(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen).transformada(p.afin("inputTransform", Afin{}));
    if (img.vacia()) return {};
    const Rectangulo t = img.extension();
    if (t.esInfinito() || cajaDe(t).vacia()) return {};
    return Imagen(std::make_shared<NodoTeselaAfin>(img.nodo()));
}

} // namespace tarvela
