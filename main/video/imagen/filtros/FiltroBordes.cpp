// CIEdges: the edges of the picture in colour; flat areas go black.
//
// inputImage (required), inputIntensity k (default 1). Per channel of the unpremultiplied
// colour (alpha 0 gives 0), the Sobel derivatives over the 3 × 3 neighbours with weights
// (1, 2, 1), divided by 8 so that a ramp rising by m per pixel gives m:
//   gx = [(c(x+1, y−1) + 2c(x+1, y) + c(x+1, y+1)) − (the same at x − 1)] / 8
//   gy = [(c(x−1, y+1) + 2c(x, y+1) + c(x+1, y+1)) − (the same at y − 1)] / 8
// e = k·√(gx² + gy²); alpha = the input's alpha; output premultiplied (e·α, α). Values above
// 1 are kept as floats (the Edges effect blooms them). Neighbours outside a finite input are
// transparent (black); the engine passes a clamped input. Same extent as the input.

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class NodoBordes : public Nodo {
public:
    NodoBordes(std::shared_ptr<const Nodo> e, float k) : k_(k) {
        extension = e->extension;
        caja = e->caja;
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = roi.agrandada(1, 1);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, *ent[0], k_);
    }

private:
    // The unpremultiplied input over roi and a pixel around it is stored once, then each row
    // of edges is computed from three of its rows, once: the edges are stored too, since the
    // Edges effect reads them twice (its glow's blur and the glow's screen over them).
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, float k) : Evaluador(roi), k_(k) {
            excede = true;
            if (roi.vacia()) return;
            const Fuente f = fuenteDe(p, e);
            if (!f.r && !f.puntual) return;
            color_ = p.nuevoRaster(roi.agrandada(1, 1), true);
            if (!color_.datos) return;
            const Caja& c = color_.caja;
            p.porFilas(c, [&](int y, Hilo&) {
                Px* fila = color_.filaFlot(y);
                if (f.puntual) {
                    for (int x = c.x0; x < c.x1; ++x)
                        fila[x - c.x0] = f.puntual->punto(x + 0.5, y + 0.5);
                } else {
                    filaDeFuente(f, y, c.x0, c.ancho(), fila);
                }
                for (int i = 0; i < c.ancho(); ++i)
                    fila[i] = despremultiplicar(fila[i]);
            });
            bordes_ = p.nuevoRaster(roi, true);
            if (!bordes_.datos) return;
            p.porFilas(roi, [&](int y, Hilo& h) {
                for (int x = roi.x0; x < roi.x1; x += anchoTrozo)
                    calcular(h, y, x, std::min(anchoTrozo, roi.x1 - x),
                             bordes_.filaFlot(y) + (x - roi.x0));
            });
        }

        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            if (bordes_.datos)
                bordes_.leer(y, x0, n, out);
            else
                calcular(h, y, x0, n, out);
        }
        const Raster* raster() const override { return bordes_.datos ? &bordes_ : nullptr; }

    private:
        void calcular(Hilo& h, int y, int x0, int n, Px* out) const {
            if (!color_.datos) {
                std::fill(out, out + n, Px{});
                return;
            }
            Ambito a(h);
            const int d = x0 - 1 - color_.caja.x0;
            const Px* arriba = color_.filaFlot(y + 1) + d;
            const Px* medio = color_.filaFlot(y) + d;
            const Px* abajo = color_.filaFlot(y - 1) + d;
            // Per column: the vertical (1, 2, 1) sum and the difference between the rows
            // above and below, each shared by three outputs.
            Px* suma = h.tomar(n + 2);
            Px* dif = h.tomar(n + 2);
            for (int i = 0; i < n + 2; ++i) {
                suma[i] = arriba[i] + medio[i] * 2.0f + abajo[i];
                dif[i] = arriba[i] - abajo[i];
            }
            const float k = k_ * 0.125f;
            for (int i = 0; i < n; ++i) {
                const Px gx = suma[i + 2] - suma[i];
                const Px gy = dif[i] + dif[i + 1] * 2.0f + dif[i + 2];
                const float al = medio[i + 1][canalA];
                Px o = raiz(gx * gx + gy * gy) * (k * al);
                o[canalA] = al;
                out[i] = o;
            }
        }

        float k_;
        Raster color_;
        Raster bordes_;
    };

    float k_;
};

} // namespace

Imagen filtroBordes(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    double k = p.numero(clave::intensidad, 1);
    if (!std::isfinite(k)) k = 1;
    return Imagen(std::make_shared<NodoBordes>(img.nodo(), float(k)));
}

} // namespace tarvela
