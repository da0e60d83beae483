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

#include "video/imagen/filtros/Bordes.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"
#include "video/imagen/filtros/Ampliacion.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

using namespace img;

namespace {

class NodoBordes : public Nodo {
public:
    NodoBordes(std::shared_ptr<const Nodo> e, float k, bool conMitad) : k_(k), conMitad_(conMitad) {
        extension = e->extension;
        caja = e->caja;
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = roi.agrandada(1, 1);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, *ent[0], k_, conMitad_);
    }

private:
    // Each row of edges is computed from three rows of the unpremultiplied input, and
    // stored: the Edges effect reads them twice (its glow's blur and the glow's screen over
    // them). The input rows are made once each, down bands of rows, and kept only while
    // three rows of edges need them. Asked for, each pair of rows is also reduced to half
    // size as soon as it is computed, while it is still in the cache.
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, float k, bool conMitad)
            : Evaluador(roi), k_(k) {
            excede = true;
            if (roi.vacia()) return;
            f_ = fuenteDe(p, e);
            if (!f_.r && !f_.puntual) return;
            hayFuente_ = true;
            bordes_ = p.nuevoRaster(roi, true);
            if (!bordes_.datos) return;
            // The half-size pixels both of whose rows and columns lie in roi.
            const Caja cm{mitadAbajo(roi.x0 + 1), mitadAbajo(roi.y0 + 1), mitadAbajo(roi.x1),
                          mitadAbajo(roi.y1)};
            if (conMitad && !cm.vacia()) mitad_ = p.nuevoRaster(cm, true);
            const int bandas = std::min(roi.alto(), 16 * p.hilos());
            const int w = roi.ancho() + 2;
            // Bands begin on even rows, so that each pair of rows lies in one band.
            const auto inicio = [&](int b) {
                if (b == 0) return roi.y0;
                if (b == bandas) return roi.y1;
                return std::max(roi.y0,
                                2 * mitadAbajo(roi.y0 + int(long(roi.alto()) * b / bandas)));
            };
            p.paraCada(bandas, [&](int b, Hilo& h) {
                Ambito a(h);
                const int y0 = inicio(b);
                const int y1 = inicio(b + 1);
                if (y0 >= y1) return;
                Px* abajo = h.tomar(w);
                Px* medio = h.tomar(w);
                Px* arriba = h.tomar(w);
                color(y0 - 1, roi.x0 - 1, w, abajo);
                color(y0, roi.x0 - 1, w, medio);
                for (int y = y0; y < y1; ++y) {
                    color(y + 1, roi.x0 - 1, w, arriba);
                    calcular(abajo, medio, arriba, roi.ancho(), bordes_.filaFlot(y));
                    // Rows y − 1 and y make half-size row j when y = 2j + 1.
                    const int j = mitadAbajo(y);
                    if (mitad_.datos && (y & 1) && y > y0 && mitad_.caja.y0 <= j &&
                        j < mitad_.caja.y1) {
                        const int x = 2 * mitad_.caja.x0 - roi.x0;
                        reducir(bordes_.filaFlot(y) + x, bordes_.filaFlot(y - 1) + x,
                                mitad_.caja.ancho(), mitad_.filaFlot(j));
                    }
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
            calcular(filas[0], filas[1], filas[2], n, out);
        }
        const Raster* raster() const override { return bordes_.datos ? &bordes_ : nullptr; }
        const Raster* mitad() const override { return mitad_.datos ? &mitad_ : nullptr; }

    private:
        // Pixels x0 … x0 + n − 1 of input row y, unpremultiplied.
        void color(int y, int x0, int n, Px* out) const {
            if (f_.puntual) {
                for (int i = 0; i < n; ++i)
                    out[i] = f_.puntual->punto(x0 + i + 0.5, y + 0.5);
            } else {
                filaDeFuente(f_, y, x0, n, out);
            }
            // An opaque pixel is its own colour (dividing by 1 changes nothing): four pixels
            // are looked at together, and divided only when one of them is not opaque.
            int i = 0;
            for (; i + 4 <= n; i += 4) {
                const Px* p = out + i;
                const auto opacos =
                    (p[0] == 1.0f) & (p[1] == 1.0f) & (p[2] == 1.0f) & (p[3] == 1.0f);
                if (opacos[canalA]) continue;
                for (int j = i; j < i + 4; ++j)
                    if (out[j][canalA] != 1.0f) out[j] = despremultiplicar(out[j]);
            }
            for (; i < n; ++i)
                if (out[i][canalA] != 1.0f) out[i] = despremultiplicar(out[i]);
        }

        // n pixels of edges from the unpremultiplied rows below, at and above them, which
        // start one pixel to their left.
        void calcular(const Px* abajo, const Px* medio, const Px* arriba, int n, Px* out) const {
            // Per column: the vertical (1, 2, 1) sum and the difference between the rows
            // above and below, each shared by three outputs, carried along in registers.
            const auto suma = [&](int i) { return arriba[i] + medio[i] * 2.0f + abajo[i]; };
            const auto dif = [&](int i) { return arriba[i] - abajo[i]; };
            Px s0 = suma(0), s1 = suma(1), d0 = dif(0), d1 = dif(1);
            const float k = k_ * 0.125f;
            for (int i = 0; i < n; ++i) {
                const Px s2 = suma(i + 2), d2 = dif(i + 2);
                const Px gx = s2 - s0;
                const Px gy = d0 + d1 * 2.0f + d2;
                const float al = medio[i + 1][canalA];
                Px o = raiz(gx * gx + gy * gy) * (k * al);
                o[canalA] = al;
                out[i] = o;
                s0 = s1;
                s1 = s2;
                d0 = d1;
                d1 = d2;
            }
        }

        float k_;
        Fuente f_;
        bool hayFuente_ = false;
        Raster bordes_, mitad_;
    };

    float k_;
    bool conMitad_;
};

Imagen nodoBordesDe(const Imagen& img, double k, bool conMitad) {
    if (img.vacia()) return {};
    if (!std::isfinite(k)) k = 1;
    return Imagen(std::make_shared<NodoBordes>(img.nodo(), float(k), conMitad));
}

} // namespace

Imagen filtroBordes(const Parametros& p) {
    return nodoBordesDe(p.imagen(clave::imagen), p.numero(clave::intensidad, 1), false);
}

Imagen bordesConMitad(const Imagen& imagen, double intensidad) {
    return nodoBordesDe(imagen, intensidad, true);
}

} // namespace tarvela
