// CIGaussianBlur: a Gaussian blur of the premultiplied picture.
//
// inputImage (required), inputRadius σ (default 10; 0 or less, or not a number, gives the
// input itself; at most 256). The radius is the standard deviation in pixels.
//
// The kernel is three passes of an extended box filter per axis (Gwosdek et al., "Theoretical
// foundations of Gaussian convolution by extended box filtering", 2011): a box of 2r + 1 taps
// with a fractional weight α on one more tap at each end, r and α chosen so that the three
// passes together have variance σ² exactly. The result is a smooth bell of standard deviation
// σ reaching 3(r + 1) ≈ 3σ pixels; along an axis it is a quadratic B-spline, whose peak lies
// about 6 % below the Gaussian's (the tests pin the variance, the reach and that distance).
// It costs the same for every σ: each pass is a running sum. A finite input pulls
// transparency in at its border; the extent grows by the reach on every side.

#include "video/imagen/Filtros.h"
#include "video/imagen/Nodo.h"

#include <cmath>

namespace tarvela {

using namespace img;

namespace {

constexpr double sigmaMaximo = 256;
constexpr int anchoFranja = 8; // columns per job of the vertical passes

struct CajaExtendida {
    int r = 0;
    float alfa = 0;
    float norma = 1;
    int alcance = 0; // reach of the three passes: 3(r + 1)
};

CajaExtendida cajaPara(double sigma) {
    const double v = sigma * sigma / 3; // variance of each of the three passes
    CajaExtendida k;
    k.r = int(std::floor(0.5 * std::sqrt(12 * v + 1) - 0.5));
    const double r = k.r;
    const double alfa = (2 * r + 1) * (r * (r + 1) / 3 - v) / (2 * (v - (r + 1) * (r + 1)));
    k.alfa = float(alfa);
    k.norma = float(1 / (2 * r + 1 + 2 * alfa));
    k.alcance = 3 * (k.r + 1);
    return k;
}

// One pass over a row of L pixels: the L − 2(r + 1) outputs whose taps all lie in the row.
void pasoFila(const Px* a, int L, const CajaExtendida& k, Px* o) {
    const int r = k.r, m = L - 2 * (r + 1);
    const float alfa = k.alfa, norma = k.norma;
    Px s{};
    for (int j = 1; j <= 2 * r + 1; ++j)
        s += a[j];
    const Px* antes = a;               // tap c − r − 1 of output i (c = i + r + 1)
    const Px* sale = a + 1;            // tap c − r, leaving the running sum
    const Px* despues = a + 2 * r + 2; // tap c + r + 1, entering it
#pragma GCC unroll 4
    for (int i = 0; i < m; ++i) {
        o[i] = (s + (antes[i] + despues[i]) * alfa) * norma;
        s += despues[i] - sale[i];
    }
}

// The same down the columns of a strip of A columns: entrada(j) is input row j, salida(i)
// where output row i goes, listo(i) once it is written. The running sums of the strip stay
// in registers.
template <int A, typename Entrada, typename Salida, typename Listo>
void pasoColumnas(int L, const CajaExtendida& k, Entrada entrada, Salida salida, Listo listo) {
    const int r = k.r, m = L - 2 * (r + 1);
    const float alfa = k.alfa, norma = k.norma;
    Px s[A] = {};
    for (int j = 1; j <= 2 * r + 1; ++j) {
        const Px* f = entrada(j);
#pragma GCC unroll 16
        for (int x = 0; x < A; ++x)
            s[x] += f[x];
    }
    for (int i = 0; i < m; ++i) {
        const int c = i + r + 1;
        const Px* antes = entrada(c - r - 1);
        const Px* despues = entrada(c + r + 1);
        const Px* sale = entrada(c - r);
        Px* o = salida(i);
#pragma GCC unroll 16
        for (int x = 0; x < A; ++x) {
            o[x] = (s[x] + (antes[x] + despues[x]) * alfa) * norma;
            s[x] += despues[x] - sale[x];
        }
        listo(i);
    }
}

// The three passes down a strip of A columns starting at column xa of t, into o.
template <int A>
void franja(const Raster& t, const Raster& o, const Caja& roi, int xa, const CajaExtendida& k,
            Hilo& h) {
    Ambito a(h);
    const int L = t.caja.alto(), paso = 2 * (k.r + 1);
    Px* b1 = h.tomar((L - paso) * A);
    Px* b2 = h.tomar((L - 2 * paso) * A);
    Px* fila = h.tomar(A);
    const auto enB1 = [&](int i) { return b1 + std::ptrdiff_t(i) * A; };
    const auto enB2 = [&](int i) { return b2 + std::ptrdiff_t(i) * A; };
    const auto nada = [](int) {};
    pasoColumnas<A>(
        L, k, [&](int j) { return t.filaFlot(t.caja.y0 + j) + xa; }, enB1, nada);
    pasoColumnas<A>(L - paso, k, enB1, enB2, nada);
    if (o.flotante)
        pasoColumnas<A>(
            L - 2 * paso, k, enB2, [&](int i) { return o.filaFlot(roi.y0 + i) + xa; }, nada);
    else
        pasoColumnas<A>(
            L - 2 * paso, k, enB2, [&](int) { return fila; },
            [&](int i) { filaA8(fila, A, o.bytesFila(roi.y0 + i) + 4 * xa); });
}

class NodoDesenfoque : public Nodo {
public:
    NodoDesenfoque(std::shared_ptr<const Nodo> e, double sigma) : k_(cajaPara(sigma)) {
        extension = e->extension.agrandado(k_.alcance);
        caja = e->caja.agrandada(k_.alcance, k_.alcance);
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = roi.agrandada(k_.alcance, k_.alcance);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(p, roi, *ent[0], k_);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(Preparacion& p, const Caja& roi, const Evaluador& e, const CajaExtendida& k)
            : Evaluador(roi) {
            excede = e.excede;
            if (roi.vacia()) return;
            const int S = k.alcance, W = roi.ancho();
            const Raster t = p.nuevoRaster({roi.x0, roi.y0 - S, roi.x1, roi.y1 + S}, true);
            Raster o = p.nuevoRaster(roi, excede);
            if (!t.datos || !o.datos) return;

            // Rows: three passes along each row, into the float raster t.
            p.porFilas(t.caja, [&](int y, Hilo& h) {
                Ambito a(h);
                const int n0 = W + 2 * S, paso = 2 * (k.r + 1);
                Px* f1 = h.tomar(n0 - paso);
                Px* f2 = h.tomar(n0 - 2 * paso);
                // A float input that holds the whole row is read where it lies.
                const Px* f0 = enMemoria(e, y, roi.x0 - S, n0);
                if (!f0) {
                    Px* f = h.tomar(n0);
                    pedir(e, h, y, roi.x0 - S, n0, f);
                    f0 = f;
                }
                pasoFila(f0, n0, k, f1);
                pasoFila(f1, n0 - paso, k, f2);
                pasoFila(f2, n0 - 2 * paso, k, t.filaFlot(y));
            });

            // Columns: three passes down each strip of columns, into o. The strips are
            // fixed, so the result does not depend on the number of threads.
            const int franjas = (W + anchoFranja - 1) / anchoFranja;
            p.paraCada(franjas, [&](int f, Hilo& h) {
                const int xa = f * anchoFranja;
                if (W - xa >= anchoFranja) {
                    franja<anchoFranja>(t, o, roi, xa, k, h);
                    return;
                }
                for (int x = xa; x < W; ++x)
                    franja<1>(t, o, roi, x, k, h);
            });
            salida_ = o;
        }

        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            if (salida_.datos)
                salida_.leer(y, x0, n, out);
            else
                std::fill(out, out + n, Px{});
        }
        const Raster* raster() const override { return salida_.datos ? &salida_ : nullptr; }

    private:
        Raster salida_;
    };

    CajaExtendida k_;
};

} // namespace

Imagen filtroDesenfoqueGaussiano(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    const double sigma = p.numero(clave::radio, 10);
    if (img.vacia() || !(sigma > 0)) return img;
    return Imagen(std::make_shared<NodoDesenfoque>(img.nodo(), std::min(sigma, sigmaMaximo)));
}

} // namespace tarvela
