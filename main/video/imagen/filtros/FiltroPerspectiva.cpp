// CIPerspectiveTransform: the input's extent moved onto a quadrilateral (a projective map).
//
// inputImage (required, finite extent), inputTopLeft (default (118, 484)), inputTopRight
// (646, 507), inputBottomRight (548, 140), inputBottomLeft (155, 153). The corners of the
// extent (ex, ey, ew, eh) go to the four points: in unit-square coordinates (u, v),
// (0, 0) → bottom left (x0, y0), (1, 0) → bottom right (x1, y1), (1, 1) → top right (x2, y2),
// (0, 1) → top left (x3, y3), through the square-to-quad homography
//   x = (a·u + b·v + x0)/(g·u + h·v + 1),  y = (d·u + e·v + y0)/(g·u + h·v + 1)
// with Σx = x0 − x1 + x2 − x3 (Σy alike), Δx1 = x1 − x2, Δx2 = x3 − x2 (Δy alike),
// D = Δx1·Δy2 − Δx2·Δy1, g = (Σx·Δy2 − Δx2·Σy)/D, h = (Δx1·Σy − Σx·Δy1)/D,
// a = x1 − x0 + g·x1, b = x3 − x0 + h·x3, d = y1 − y0 + g·y1, e = y3 − y0 + h·y3
// (g = h = 0 for a parallelogram). Each output point takes the input at
// (ex + u·ew, ey + v·eh), its (u, v) found with the adjugate of the 3 × 3 matrix; points
// whose (u, v) lie more than one input pixel outside the unit square, or behind the
// horizon, are transparent. Sampling is bilinear, so the edges fade against the input's own
// transparency over about a pixel. Extent: the bounding box of the four points. A
// degenerate quadrilateral (no area) or an infinite input gives the empty image.
//
// The homography is evaluated afresh at every pixel (three dot products and a division): that
// costs less than reading a stored map of sample points, so nothing is kept between frames,
// and a cube that turns with the crossfader costs no more than one standing still.

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"

#include <array>
#include <cmath>

namespace tarvela {

using namespace img;

namespace {

struct Punto {
    double x, y;
};

class Perspectiva {
public:
    // False when the quadrilateral has no area.
    bool preparar(const Rectangulo& e, const std::array<Punto, 4>& p) {
        e_ = e;
        p_ = p;
        const auto [x0, y0] = p[0];
        const auto [x1, y1] = p[1];
        const auto [x2, y2] = p[2];
        const auto [x3, y3] = p[3];
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        double g = 0, h = 0;
        if (sx != 0 || sy != 0) {
            const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
            const double den = dx1 * dy2 - dx2 * dy1;
            if (den == 0) return false;
            g = (sx * dy2 - dx2 * sy) / den;
            h = (dx1 * sy - sx * dy1) / den;
        }
        const double m[3][3] = {{x1 - x0 + g * x1, x3 - x0 + h * x3, x0},
                                {y1 - y0 + g * y1, y3 - y0 + h * y3, y0},
                                {g, h, 1}};
        inv_ = {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
                m[0][1] * m[1][2] - m[0][2] * m[1][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
                m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
                m[0][0] * m[1][1] - m[0][1] * m[1][0]};
        det_ = m[0][0] * inv_[0] + m[0][1] * inv_[3] + m[0][2] * inv_[6];
        for (double v : inv_)
            if (!std::isfinite(v)) return false;
        margenU_ = 1 / e.ancho();
        margenV_ = 1 / e.alto();
        return det_ != 0 && std::isfinite(det_);
    }

    // The input point shown at output point (x, y); NaN where nothing is shown.
    void mapear(double x, double y, double& qx, double& qy) const {
        const double up = inv_[0] * x + inv_[1] * y + inv_[2];
        const double vp = inv_[3] * x + inv_[4] * y + inv_[5];
        const double wp = inv_[6] * x + inv_[7] * y + inv_[8];
        // The homography's own denominator is det/wp: the point lies in front when positive.
        if (!(wp != 0) || !(det_ / wp > 0)) {
            qx = qy = NAN;
            return;
        }
        const double u = up / wp, v = vp / wp;
        if (!(u >= -margenU_ && u <= 1 + margenU_ && v >= -margenV_ && v <= 1 + margenV_)) {
            qx = qy = NAN;
            return;
        }
        qx = e_.x0 + u * e_.ancho();
        qy = e_.y0 + v * e_.alto();
    }

    // The bounding box of the four points.
    Rectangulo extension() const {
        Rectangulo r{p_[0].x, p_[0].y, p_[0].x, p_[0].y};
        for (const Punto& q : p_) {
            r.x0 = std::min(r.x0, q.x);
            r.y0 = std::min(r.y0, q.y);
            r.x1 = std::max(r.x1, q.x);
            r.y1 = std::max(r.y1, q.y);
        }
        return r;
    }

private:
    Rectangulo e_;
    std::array<Punto, 4> p_{};
    std::array<double, 9> inv_{};
    double det_ = 0;
    double margenU_ = 0, margenV_ = 0;
};

class NodoPerspectiva : public Nodo {
public:
    NodoPerspectiva(std::shared_ptr<const Nodo> e, const Perspectiva& d) : d_(d) {
        extension = d.extension();
        caja = cajaQueToca(extension);
        entradas = {std::move(e)};
    }

    // The input's pixels that a sample can reach: all of them, one more around for the
    // bilinear footprint at the edges.
    void regiones(Preparacion&, const Caja&, std::span<Caja> porEntrada) const override {
        porEntrada[0] = cajaQueToca(entradas[0]->extension).agrandada(1, 1);
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0], p, d_, entradas[0]->cercano);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e, Preparacion& p, const Perspectiva& d, bool cercano)
            : Evaluador(roi), d_(d), cercano_(cercano) {
            excede = e.excede;
            if (!roi.vacia()) f_ = fuenteDe(p, e);
        }
        void fila(Hilo& h, int y, int x0, int n, Px* out) const override {
            Ambito a(h);
            float* q = reinterpret_cast<float*>(h.tomar((n + 1) / 2));
            for (int i = 0; i < n; ++i) {
                double qx, qy;
                d_.mapear(x0 + i + 0.5, y + 0.5, qx, qy);
                q[2 * i] = float(qx);
                q[2 * i + 1] = float(qy);
            }
            if (!cercano_) {
                muestrearPuntos(f_, n, q, out);
                return;
            }
            for (int i = 0; i < n; ++i) {
                const float qx = q[2 * i], qy = q[2 * i + 1];
                out[i] = std::isfinite(qx) && std::isfinite(qy) ? img::cercano(f_, qx, qy) : Px{};
            }
        }

    private:
        const Perspectiva& d_;
        bool cercano_;
        Fuente f_;
    };

    Perspectiva d_;
};

} // namespace

Imagen filtroPerspectiva(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Rectangulo e = img.extension();
    if (e.esInfinito() || e.esVacio()) return {};
    const auto punto = [&](std::string_view k, Vector porDefecto) {
        const Vector v = p.vector(k, porDefecto);
        return Punto{v.x(), v.y()};
    };
    const std::array<Punto, 4> q{
        punto("inputBottomLeft", {155, 153}), punto("inputBottomRight", {548, 140}),
        punto("inputTopRight", {646, 507}), punto("inputTopLeft", {118, 484})};
    for (const Punto& v : q)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    Perspectiva d;
    if (!d.preparar(e, q)) return {};
    return Imagen(std::make_shared<NodoPerspectiva>(img.nodo(), d));
}

} // namespace tarvela
