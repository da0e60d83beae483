#pragma once

// Kernels: see Deformacion.h for the threads.
//
// What the radial distortions share (pinch, twirl, bump, circle splash): a centre c, a
// radius R, and a mapping that depends on v = p − c and t = |v|/R; rows and points are mapped
// in float arithmetic, with the profile of t read from a table where it costs trigonometry.

#include "video/imagen/Deformacion.h"
#include "video/imagen/filtros/Entradas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace tarvela::img {

// The points of a radial mapping inside the radius: m(vx, vy, r², qx, qy) writes the input
// point of v (relative to c) for r² < R²; outside the radius the point maps to itself.
struct Radial {
    float cx, cy, r2; // centre and R²

    template <typename M> void fila(int y, int x0, int n, float* q, M m) const {
        const float vy = float(y) + 0.5f - cy;
        const float vy2 = vy * vy;
        for (int i = 0; i < n; ++i) {
            const float vx = float(x0 + i) + 0.5f - cx;
            const float d2 = vx * vx + vy2;
            float qx = vx, qy = vy;
            if (d2 < r2) m(vx, vy, d2, qx, qy);
            q[2 * i] = cx + qx;
            q[2 * i + 1] = cy + qy;
        }
    }
    template <typename M> void puntos(int n, float* q, M m) const {
        for (int i = 0; i < n; ++i) {
            const float vx = q[2 * i] - cx, vy = q[2 * i + 1] - cy;
            const float d2 = vx * vx + vy * vy;
            if (!(d2 < r2)) continue;
            float qx = vx, qy = vy;
            m(vx, vy, d2, qx, qy);
            q[2 * i] = cx + qx;
            q[2 * i + 1] = cy + qy;
        }
    }
};

// A function of t ∈ [0, 1] sampled at 1024 even steps and read with linear interpolation.
class TablaRadial {
public:
    static constexpr int pasos = 1024;

    template <typename F> explicit TablaRadial(F f) : v_(pasos + 2) {
        for (int i = 0; i <= pasos; ++i)
            v_[std::size_t(i)] = float(f(double(i) / pasos));
        v_[pasos + 1] = v_[pasos];
    }
    float en(float t) const {
        const float u = std::min(std::max(t, 0.0f), 1.0f) * float(pasos);
        const int i = int(u);
        const float f = u - float(i);
        return v_[std::size_t(i)] + (v_[std::size_t(i) + 1] - v_[std::size_t(i)]) * f;
    }

private:
    std::vector<float> v_;
};

// A radial distortion of centre (cx, cy) and radius r computed while rendering: D gives
// mapeo(), the mapping m of Radial for the rows and points.
template <typename D> class DeformacionRadial : public Deformacion {
public:
    DeformacionRadial(double cx, double cy, double radio) : cx_(cx), cy_(cy), r_(radio) {}

    bool alVuelo() const override { return true; }
    Rectangulo alcance() const override { return {cx_ - r_, cy_ - r_, cx_ + r_, cy_ + r_}; }
    void mapearFila(int y, int x0, int n, float* q) const override {
        radial().fila(y, x0, n, q, static_cast<const D&>(*this).mapeo());
    }
    void mapearPuntos(int n, float* q) const override {
        radial().puntos(n, q, static_cast<const D&>(*this).mapeo());
    }

protected:
    double cx_, cy_, r_;

private:
    Radial radial() const { return {float(cx_), float(cy_), float(r_ * r_)}; }
};

// The filter of a radial distortion D(cx, cy, R, v): inputCenter, inputRadius R (default 300;
// at most 0, or not a number, gives the input itself) and the strength v under the key
// (not a number counts as the default; 0 gives the input itself).
template <typename D>
Imagen filtroRadial(const Parametros& p, std::string_view claveValor, double porDefecto) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const Vector c = centroDe(p);
    const double r = p.numero(clave::radio, 300);
    double v = p.numero(claveValor, porDefecto);
    if (!std::isfinite(v)) v = porDefecto;
    if (!(r > 0) || !std::isfinite(r) || v == 0) return img;
    return deformar(img, std::make_shared<D>(c.x(), c.y(), r, v));
}

} // namespace tarvela::img
