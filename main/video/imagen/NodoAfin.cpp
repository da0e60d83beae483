/*
 * Places a picture under an affine map by working backwards from each output pixel to a position
 * in the input. The constructor decides once whether the map is a whole-pixel shift, and that
 * choice steers the box, the input region asked for and the evaluator built. Desplazado forwards
 * each request to its input with the offset taken off; Muestreado prepares its source while it is
 * built, because fila() runs on several threads at once.
 */
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodos.h"

#include <cmath>

namespace tarvela::img {

namespace {

// An affine transform of the input. A shift by whole pixels just moves rows; any other
// transform samples the input (bilinear, or nearest) at the inverse image of each pixel
// centre, reading a generator at the exact point and anything else from its pixels in
// memory, clamped ones through their addressing.
class NodoAfin : public Nodo {
public:
    NodoAfin(PNodo e, const Afin& t) : t_(t), inv_(t.inversa()) {
        // The offsets are cast to int further on, so they must be whole and bounded: (3, −2)
        // qualifies, (0.5, 0) has to be sampled.
        entero_ = t.esTraslacion() && t.tx == std::floor(t.tx) && t.ty == std::floor(t.ty) &&
                  std::abs(t.tx) < Caja::limite && std::abs(t.ty) < Caja::limite;
        extension = t.aplicar(e->extension);
        if (e->caja.esInfinita())
            caja = Caja::infinita();
        else if (entero_)
            caja = desplazar(e->caja);
        else
            caja = cajaQueToca(t.aplicar(rectanguloDe(e->caja))).agrandada(1, 1);
        // The mode is taken from the input and this node's own cercano stays false, so a transform
        // placed directly on it samples bilinearly.
        cercano_ = e->cercano;
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja& roi, std::span<Caja> porEntrada) const override {
        if (entero_) {
            // Output x reads input x − tx, so the region moves against the shift: with tx = 3,
            // pixels 10 to 12 need 7 to 9.
            porEntrada[0] = {roi.x0 - int(t_.tx), roi.y0 - int(t_.ty), roi.x1 - int(t_.tx),
                             roi.y1 - int(t_.ty)};
            return;
        }
        // The sample points of the pixel centres at the box's corners bound all the others.
        const double xs[2] = {roi.x0 + 0.5, roi.x1 - 0.5}, ys[2] = {roi.y0 + 0.5, roi.y1 - 0.5};
        double mnx = 1e300, mny = 1e300, mxx = -1e300, mxy = -1e300;
        for (double x : xs)
            for (double y : ys) {
                const double qx = inv_.x(x, y), qy = inv_.y(x, y);
                mnx = std::min(mnx, qx);
                mxx = std::max(mxx, qx);
                mny = std::min(mny, qy);
                mxy = std::max(mxy, qy);
            }
        // Bilinear sampling at q reads pixel floor(q − 0.5) and the next one, and upper edges are
        // exclusive, hence the + 2. At double size, roi columns 0 to 3 sample from 0.25 to 1.75,
        // which gives −1 and 3: input pixels −1 to 2.
        porEntrada[0] = {suelo(mnx - 0.5), suelo(mny - 0.5), suelo(mxx - 0.5) + 2,
                         suelo(mxy - 0.5) + 2};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        if (entero_) return std::make_unique<Desplazado>(roi, *ent[0], int(t_.tx), int(t_.ty));
        return std::make_unique<Muestreado>(roi, *ent[0], p, inv_, cercano_);
    }

    const Afin& transformacion() const { return t_; }

private:
    Caja desplazar(const Caja& c) const {
        return {c.x0 + int(t_.tx), c.y0 + int(t_.ty), c.x1 + int(t_.tx), c.y1 + int(t_.ty)};
    }

    class Desplazado : public Evaluador {
    public:
        Desplazado(const Caja& roi, const Evaluador& e, int dx, int dy)
            : Evaluador(roi), e_(e), dx_(dx), dy_(dy) {
            excede = e.excede;
        }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            pedir(e_, h, y - dy_, x0 - dx_, n, out);
        }
        bool puntual() const override { return e_.puntual(); }
        Px punto(double x, double y) const override { return e_.punto(x - dx_, y - dy_); }

    private:
        const Evaluador& e_;
        int dx_, dy_;
    };

    class Muestreado : public Evaluador {
    public:
        Muestreado(const Caja& roi, const Evaluador& e, Preparacion& p, const Afin& inv,
                   bool cercano)
            : Evaluador(roi), inv_(inv), cercano_(cercano) {
            excede = e.excede;
            // An empty region is asked for no pixels, so no source is prepared for it.
            if (!roi.vacia()) f_ = fuenteDe(p, e);
        }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            const double py = y + 0.5;
            const double bx = inv_.c * py + inv_.tx, by = inv_.d * py + inv_.ty;
            const auto cerca = [](double v) { return std::abs(v) < 1e9; };
            // Both ends of the row must be near enough for int(); x is linear in i, so the pixels
            // between them are too. Other rows take the general nearest path.
            if (cercano_ && inv_.b == 0 && !f_.puntual && cerca(inv_.a * (x0 + 0.5) + bx) &&
                cerca(inv_.a * (x0 + n - 0.5) + bx)) {
                // No rotation: one source row, and runs of pixels that read the same source
                // pixel (a scaled-up mask) copy it.
                const int j = suelo(by);
                int anterior = 0;
                for (int i = 0; i < n; ++i) {
                    const double x = inv_.a * (x0 + i + 0.5) + bx;
                    // int() truncates towards zero, so negative positions need a step down: −0.25
                    // gives 0, and 0 > −0.25 makes it −1.
                    int ix = int(x);
                    ix -= double(ix) > x;
                    if (i > 0 && ix == anterior) {
                        out[i] = out[i - 1];
                        continue;
                    }
                    out[i] = f_.r ? f_.pixel(ix, j) : Px{};
                    anterior = ix;
                }
            } else if (cercano_) {
                for (int i = 0; i < n; ++i) {
                    const double px = x0 + i + 0.5;
                    out[i] = img::cercano(f_, inv_.a * px + bx, inv_.b * px + by);
                }
            } else if (inv_.b == 0 && inv_.c == 0) {
                // No rotation: the row reads one blended source row.
                const double px = x0 + 0.5;
                muestrearFilaEjes(f_, h, n, inv_.a * px + bx, inv_.a, by, out);
            } else {
                const double px = x0 + 0.5;
                muestrearLinea(f_, n, inv_.a * px + bx, inv_.b * px + by, inv_.a, inv_.b, out);
            }
        }
        bool puntual() const override { return f_.puntual != nullptr; }
        // Call only when puntual() is true; otherwise f_.puntual is null.
        Px punto(double x, double y) const override {
            return f_.puntual->punto(inv_.x(x, y), inv_.y(x, y));
        }

    private:
        Afin inv_;
        bool cercano_;
        Fuente f_;
    };

    Afin t_, inv_;
    bool entero_ = false;
    bool cercano_ = false;
};

} // namespace

PNodo nodoAfin(PNodo entrada, const Afin& t) {
    return std::make_shared<NodoAfin>(std::move(entrada), t);
}

// Whole-pixel shifts count as transforms here too. The returned pointer refers into n and lasts
// only as long as it; on null, *entrada is left untouched.
const Afin* afinDe(const Nodo& n, PNodo* entrada) {
    const auto* a = dynamic_cast<const NodoAfin*>(&n);
    if (!a) return nullptr;
    *entrada = a->entradas[0];
    return &a->transformacion();
}

} // namespace tarvela::img
