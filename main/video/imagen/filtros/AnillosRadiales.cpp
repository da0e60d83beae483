/*
 * Draws soft rings over a picture as a single node. anillosEnTrama drops the rings that cannot
 * show and hands the rest to NodoAnillos, which turns each into float ramp terms and works out the
 * extent and box. When a row is rendered, the evaluator first gets the background into the output
 * buffer, then blends the rings into it in place, in the order given. The double radii only choose
 * which pixels to visit; the values come from the float terms, for rows and single points alike.
 */
#include "video/imagen/filtros/AnillosRadiales.h"

#include "video/imagen/Nodo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvela {

using namespace img;

namespace {

// One ring in the gradients' own float terms: the rising ramp (r0, 1/(r1 − r0)), the falling
// one (r0′, 1/(r1′ − r0′)) and the opacity; and, in double, the radii between which it can
// differ from transparent (with a margin for the float distance).
struct AnilloFlotante {
    float r0Sube, invSube, r0Baja, invBaja, opacidad;
    double interior, exterior;

    // Neither r1 − r0 nor r1b − r1 may be 0 here, which seMuestra checks beforehand.
    explicit AnilloFlotante(const AnilloRadial& a) {
        const double r0 = a.radio - a.ancho, r1 = a.radio, r1b = a.radio + a.ancho;
        r0Sube = float(r0);
        invSube = float(1.0 / (r1 - r0));
        r0Baja = float(r1);
        invBaja = float(1.0 / (r1b - r1));
        opacidad = float(a.opacidad);
        // With radio 100 and ancho 20 the ramps run from 80 to 120 and the margin is 2.0012,
        // giving 77.9988 and 122.0012.
        const double margen = 2 + 1e-5 * std::abs(r1b);
        interior = r0 - margen;
        exterior = r1b + margen;
    }

    // The ring's value at distances d (four lanes), as the two gradients and their product.
    Px valor(Px d) const {
        // For that ring, d = 90 gives t = 0.5 and u = 0, and d = 110 gives t = 1 and u = 0.5: half
        // the opacity both times. The terms multiplied by zero keep the form of a gradient's mix
        // of two colours.
        const Px t = minimo(maximo((d - r0Sube) * invSube, Px{}), pxUniforme(1.0f));
        const Px u = minimo(maximo((d - r0Baja) * invBaja, Px{}), pxUniforme(1.0f));
        const Px sube = Px{} * (1.0f - t) + pxUniforme(1.0f) * t;
        const Px baja = pxUniforme(opacidad) * (1.0f - u) + Px{} * u;
        return sube * baja;
    }
};

bool seMuestra(const AnilloRadial& a) {
    // A width lost in rounding is refused too: at radio 1e17, adding or subtracting 1 changes
    // nothing, and the ramp's inverse would divide by 0.
    return std::isfinite(a.radio) && std::isfinite(a.ancho) && a.ancho > 0 &&
           a.radio - a.ancho != a.radio && a.radio + a.ancho != a.radio &&
           std::isfinite(a.opacidad) && a.opacidad > 0;
}

// s screened over d.
inline Px trama(float s, Px d) {
    const Px v = pxUniforme(s);
    return v + d - v * d;
}

class NodoAnillos : public Nodo {
public:
    NodoAnillos(std::shared_ptr<const Nodo> fondo, Vector centro, std::vector<AnilloRadial> a,
                const Rectangulo& recorte)
        : cx_(float(centro.x())), cy_(float(centro.y())), cxd_(centro.x()), cyd_(centro.y()),
          recorte_(recorte), cajaRecorte_(cajaDe(recorte)) {
        Caja visible;
        Rectangulo ext;
        for (const AnilloRadial& r : a) {
            const AnilloFlotante f(r);
            anillos_.push_back(f);
            const double e = f.exterior;
            const Rectangulo fuera{cxd_ - e, cyd_ - e, cxd_ + e, cyd_ + e};
            visible = visible.unida(cajaQueToca(fuera).interseccion(cajaRecorte_));
            ext = ext.unido(fuera.interseccion(recorte));
        }
        // Both reads of fondo must come before it is moved into entradas.
        extension = fondo->extension.unido(ext);
        caja = fondo->caja.unida(visible);
        entradas = {std::move(fondo)};
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        // The evaluator keeps references to its input and to this node, so both must outlive it.
        return std::make_unique<Ev>(roi, *ent[0], *this);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e, const NodoAnillos& n)
            : Evaluador(roi), e_(e), n_(n) {
            excede = e.excede;
        }

        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            pedir(e_, h, y, x0, n, out);
            const Caja& c = n_.cajaRecorte_;
            if (y < c.y0 || y >= c.y1) return;
            const int a = std::max(x0, c.x0), z = std::min(x0 + n, c.x1);
            const float dy = float(y) + 0.5f - n_.cy_;
            const float dy2 = dy * dy;
            const double dyd = y + 0.5 - n_.cyd_;
            for (const AnilloFlotante& r : n_.anillos_) {
                // Outside the exterior circle and inside the interior one the ring is 0.
                const double e2 = r.exterior * r.exterior - dyd * dyd;
                // Negated so that a NaN skips the ring as well, before suelo has to make a pixel
                // index of it.
                if (!(e2 > 0)) continue;
                const double xe = std::sqrt(e2);
                // Pixel x has its centre at x + 0.5. With the centre at 100 and xe = 30.2 the span
                // is 69 … 130, one spare pixel at the right.
                const int ea = std::max(a, suelo(n_.cxd_ - xe - 0.5));
                const int ez = std::min(z, suelo(n_.cxd_ + xe - 0.5) + 2);
                const double i2 = r.interior > 0 ? r.interior * r.interior - dyd * dyd : -1;
                if (!(i2 > 0)) {
                    tramo(r, dy2, ea, ez, x0, out);
                    continue;
                }
                const double xi = std::sqrt(i2);
                // With the centre at 100 and xi = 20.4, pixels 81 … 117 are skipped. The clamps
                // keep ea ≤ ia ≤ iz, so a gap too narrow to skip leaves two spans that meet and no
                // pixel is screened twice.
                const int ia = std::clamp(suelo(n_.cxd_ - xi + 0.5) + 1, ea, std::max(ea, ez));
                const int iz = std::clamp(suelo(n_.cxd_ + xi - 1.5), ia, std::max(ia, ez));
                tramo(r, dy2, ea, ia, x0, out);
                tramo(r, dy2, iz, ez, x0, out);
            }
        }

        bool puntual() const override { return e_.puntual(); }
        Px punto(double x, double y) const override {
            Px o = e_.punto(x, y);
            if (!n_.recorte_.contiene(x, y)) return o;
            const float dx = float(x) - n_.cx_, dy = float(y) - n_.cy_;
            const Px d = pxUniforme(std::sqrt(dx * dx + dy * dy));
            for (const AnilloFlotante& r : n_.anillos_)
                o = trama(r.valor(d)[0], o);
            return o;
        }

    private:
        // Ring r screened over out on the pixels a … z − 1 of the row (out[0] is pixel x0),
        // four distances at a time as the gradient computes them.
        void tramo(const AnilloFlotante& r, float dy2, int a, int z, int x0, Px* out) const {
            // Here the four lanes are neighbouring pixels, not components. The last group may
            // compute distances beyond z, but the inner loop stops there and writes nothing past
            // it.
            for (int x = a; x < z; x += 4) {
                const float b = float(x) + 0.5f;
                const Px dx = Px{b, b + 1.0f, b + 2.0f, b + 3.0f} - n_.cx_;
                const Px s = r.valor(raiz(dx * dx + dy2));
                for (int k = 0; k < 4 && x + k < z; ++k)
                    out[x + k - x0] = trama(s[k], out[x + k - x0]);
            }
        }

        const Evaluador& e_;
        const NodoAnillos& n_;
    };

    // The float centre gives the distances; the double one places the spans.
    float cx_, cy_;
    double cxd_, cyd_;
    Rectangulo recorte_;
    Caja cajaRecorte_;
    std::vector<AnilloFlotante> anillos_;
};

} // namespace

Imagen anillosEnTrama(const Imagen& fondo, Vector centro, std::span<const AnilloRadial> anillos,
                      const Rectangulo& recorte) {
    std::vector<AnilloRadial> a;
    for (const AnilloRadial& r : anillos)
        if (seMuestra(r)) a.push_back(r);
    // Checked after the filtering, so a list whose rings all fail returns the background itself,
    // with no node added.
    if (fondo.vacia() || a.empty() || cajaDe(recorte).vacia()) return fondo;
    return Imagen(std::make_shared<NodoAnillos>(fondo.nodo(), centro, std::move(a), recorte));
}

} // namespace tarvela
