// CIKaleidoscope: one wedge of the picture mirrored around a centre.
//
// inputImage (required), inputCount n (default 6; rounded down, at least 1, at most 360),
// inputCenter c (default (150, 150)), inputAngle θ (default 0). Only the wedge of 360°/n that
// starts at θ is shown, turned and mirrored to fill the circle. With v = p − c, r = |v|,
// w = 2π/n, φ = atan2(v) − θ taken in [0, 2π), k = ⌊φ/w⌋ and f = φ − k·w (w − f when k is
// odd): q = c + r·(cos(θ + f), sin(θ + f)). For odd n the first and last copies meet
// unmirrored (a seam). Infinite extent; the engine passes a clamped input.
//
// Within wedge k the mapping is affine: q − c = Rot(−k·w)·v when k is even, and v mirrored
// about the line at angle θ + (k + 1)·w/2 when k is odd. A row is cut where it crosses the
// wedge edges and each run of pixels is stepped as one affine map, so no trigonometry is done per
// pixel.

#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/Entradas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

namespace {

constexpr int maxSegmentos = 360;

class Caleidoscopio : public Deformacion {
public:
    Caleidoscopio(int n, double cx, double cy, double theta)
        : n_(n), cx_(cx), cy_(cy), theta_(theta), w_(2 * M_PI / n) {}

    std::string clave() const override {
        return claveDe("caleidoscopio", {double(n_), cx_, cy_, theta_});
    }
    bool alVuelo() const override { return true; }

    void mapear(double x, double y, double& qx, double& qy) const override {
        const double vx = x - cx_, vy = y - cy_;
        const double r = std::hypot(vx, vy);
        const double f = angulo(vx, vy);
        qx = cx_ + r * std::cos(theta_ + f);
        qy = cy_ + r * std::sin(theta_ + f);
    }

    void mapearFila(int y, int x0, int n, float* q) const override {
        const double vy = y + 0.5 - cy_;
        if (vy == 0) { // the row through the centre: few pixels, done one by one
            Deformacion::mapearFila(y, x0, n, q);
            return;
        }
        // Where the row crosses the wedge edges (the rays at θ + j·w on its side of c).
        std::array<double, maxSegmentos + 1> cortes;
        int nc = 0;
        for (int j = 0; j < n_; ++j) {
            const double a = theta_ + j * w_, s = std::sin(a);
            if (s * vy > 0) cortes[std::size_t(nc++)] = cx_ + vy * std::cos(a) / s;
        }
        std::sort(cortes.begin(), cortes.begin() + nc);
        int i = 0, c = 0;
        while (i < n) {
            const double px = x0 + i + 0.5;
            while (c < nc && cortes[std::size_t(c)] <= px)
                ++c;
            // Pixels up to the next cut share the wedge of the first of them.
            int fin = n;
            if (c < nc)
                fin = std::clamp(int(std::ceil(cortes[std::size_t(c)] - x0 - 0.5)), i + 1, n);
            double m[4];
            matriz(cuna(px - cx_, vy), m);
            const double vx = px - cx_;
            double qx = cx_ + m[0] * vx + m[1] * vy, qy = cy_ + m[2] * vx + m[3] * vy;
            for (int k = i; k < fin; ++k) {
                q[2 * k] = float(qx);
                q[2 * k + 1] = float(qy);
                qx += m[0];
                qy += m[2];
            }
            i = fin;
        }
    }

private:
    // The wedge of the direction v.
    int cuna(double vx, double vy) const {
        double phi = std::atan2(vy, vx) - theta_;
        phi -= 2 * M_PI * std::floor(phi / (2 * M_PI));
        return std::clamp(int(std::floor(phi / w_)), 0, n_ - 1);
    }
    // θ + f for the direction v.
    double angulo(double vx, double vy) const {
        double phi = std::atan2(vy, vx) - theta_;
        phi -= 2 * M_PI * std::floor(phi / (2 * M_PI));
        const int k = std::clamp(int(std::floor(phi / w_)), 0, n_ - 1);
        double f = phi - k * w_;
        if (k % 2 == 1) f = w_ - f;
        return theta_ + f;
    }
    // The linear map of wedge k, rows (m0 m1; m2 m3).
    void matriz(int k, double* m) const {
        if (k % 2 == 0) {
            const double a = -k * w_, c = std::cos(a), s = std::sin(a);
            m[0] = c;
            m[1] = -s;
            m[2] = s;
            m[3] = c;
        } else {
            const double b = 2 * (theta_ + (k + 1) * w_ / 2), c = std::cos(b), s = std::sin(b);
            m[0] = c;
            m[1] = s;
            m[2] = s;
            m[3] = -c;
        }
    }

    int n_;
    double cx_, cy_, theta_, w_;
};

} // namespace

Imagen filtroCaleidoscopio(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    double n = p.numero("inputCount", 6);
    n = std::isfinite(n) ? std::clamp(std::floor(n), 1.0, double(maxSegmentos)) : 6;
    const Vector c = img::centroDe(p);
    double theta = p.numero(clave::angulo, 0);
    if (!std::isfinite(theta)) theta = 0;
    return deformar(img, std::make_shared<Caleidoscopio>(int(n), c.x(), c.y(), theta));
}

} // namespace tarvela
