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
    // Each row of edges is computed from three rows of the unpremultiplied input, and
    // stored: the Edges effect reads them twice (its glow's blur and the glow's screen over
    // them). The input rows are made once each, down bands of rows, and kept only while
    // three rows of edges need them.
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, float k) : Evaluador(roi), k_(k) {
            excede = true;
            if (roi.vacia()) return;
            f_ = fuenteDe(p, e);
            if (!f_.r && !f_.puntual) return;
            hayFuente_ = true;
            bordes_ = p.nuevoRaster(roi, true);
            if (!bordes_.datos) return;
            const int bandas = std::min(roi.alto(), 16 * p.hilos());
            const int w = roi.ancho() + 2;
            p.paraCada(bandas, [&](int b, Hilo& h) {
                Ambito a(h);
                const int y0 = roi.y0 + int(long(roi.alto()) * b / bandas);
                const int y1 = roi.y0 + int(long(roi.alto()) * (b + 1) / bandas);
                Px* abajo = h.tomar(w);
                Px* medio = h.tomar(w);
                Px* arriba = h.tomar(w);
                color(y0 - 1, roi.x0 - 1, w, abajo);
                color(y0, roi.x0 - 1, w, medio);
                for (int y = y0; y < y1; ++y) {
                    color(y + 1, roi.x0 - 1, w, arriba);
                    for (int x = 0; x < roi.ancho(); x += anchoTrozo)
                        calcular(h, abajo + x, medio + x, arriba + x,
                                 std::min(anchoTrozo, roi.ancho() - x), bordes_.filaFlot(y) + x);
                    Px* t = abajo;
                    abajo = medio;
                    medio = arriba;
                    arriba = t;
                }
            });
        }

        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            if (bordes_.datos) {
                bordes_.leer(y, x0, n, out);
                return;
            }
            if (!hayFuente_) {
                std::fill(out, out + n, Px{});
                return;
            }
            Ambito a(h);
            Px* filas[3];
            for (int k = 0; k < 3; ++k) {
                filas[k] = h.tomar(n + 2);
                color(y - 1 + k, x0 - 1, n + 2, filas[k]);
            }
            calcular(h, filas[0], filas[1], filas[2], n, out);
        }
        const Raster* raster() const override { return bordes_.datos ? &bordes_ : nullptr; }

    private:
        // Pixels x0 … x0 + n − 1 of input row y, unpremultiplied.
        void color(int y, int x0, int n, Px* out) const {
            if (f_.puntual) {
                for (int i = 0; i < n; ++i)
                    out[i] = f_.puntual->punto(x0 + i + 0.5, y + 0.5);
            } else {
                filaDeFuente(f_, y, x0, n, out);
            }
            // An opaque pixel is its own colour (dividing by 1 changes nothing).
            for (int i = 0; i < n; ++i)
                if (out[i][canalA] != 1.0f) out[i] = despremultiplicar(out[i]);
        }

        // n pixels of edges from the unpremultiplied rows below, at and above them, which
        // start one pixel to their left.
        void calcular(Hilo& h, const Px* abajo, const Px* medio, const Px* arriba, int n,
                      Px* out) const {
            Ambito a(h);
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
        Fuente f_;
        bool hayFuente_ = false;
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
