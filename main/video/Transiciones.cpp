#include "video/Transiciones.h"

#include "video/Lienzo.h"
#include "video/UtilVideo.h"
#include "video/imagen/filtros/MezclaPorLuma.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela::Transiciones {

namespace {

constexpr double pi = std::numbers::pi;

// The bright parts of A give way to B first: a pixel of luminance Y hands over between
// x = (5 − 5Y)/6 and (6 − 5Y)/6. The mask is the colour matrix of A (five times the luma
// weights, bias k, alpha 1) clamped to 0…1, blended in the same pass that reads A.
Imagen luma(const Imagen& A, const Imagen& B, double x) {
    const double k = 0.5 - 5 * (1.1 - 1.2 * x);
    const Vector fila(5 * 0.2126, 5 * 0.7152, 5 * 0.0722, 0);
    return mezclarPorLuma(B, A, fila, k);
}

// A and B on two adjacent side faces of a cube turning about its vertical axis by
// φ = s·π/2, seen from the front.
Imagen cubo(const Imagen& A, const Imagen& B, double s, Tamano t) {
    const double W = t.ancho, H = t.alto;
    const double phi = s * pi / 2;
    const double hw = W / 2, hh = H / 2, c = std::cos(phi), n = std::sin(phi);
    const double D = 1.6 * W, b = 0.4 * W * std::sin(2 * phi);
    struct Arista {
        double x, arriba, abajo;
    };
    // A vertical edge at horizontal offset u from the centre line and depth v.
    const auto proyectar = [&](double u, double v) {
        const double f = D / (D + b + hw + v);
        return Arista{hw + u * f, hh + hh * f, hh - hh * f};
    };
    const Arista e1 = proyectar(-hw * (c + n), hw * (n - c));
    const Arista e2 = proyectar(hw * (c - n), -hw * (c + n));
    const Arista e3 = proyectar(hw * (c + n), hw * (c - n));
    const auto cara = [](const Imagen& img, const Arista& izq, const Arista& der) {
        return UtilVideo::filtro("CIPerspectiveTransform",
                                 {{clave::imagen, img},
                                  {"inputTopLeft", Vector(izq.x, izq.arriba)},
                                  {"inputBottomLeft", Vector(izq.x, izq.abajo)},
                                  {"inputTopRight", Vector(der.x, der.arriba)},
                                  {"inputBottomRight", Vector(der.x, der.abajo)}});
    };
    // Each face darker as it turns away.
    const Imagen caraA = UtilVideo::matriz(cara(A, e1, e2), 0.45 + 0.55 * c, 0);
    const Imagen caraB = UtilVideo::matriz(cara(B, e2, e3), 0.45 + 0.55 * n, 0);
    return caraB.sobre(caraA);
}

// Both pictures shrink and slide apart; B comes to the front halfway.
Imagen intercambio(const Imagen& A, const Imagen& B, double s, Tamano t) {
    const double q = std::sin(pi * s);
    const double z = 1 - 0.52 * q, o = 0.26 * t.ancho * q;
    const Imagen a = UtilVideo::zoom(A, z, t, -o, 0), b = UtilVideo::zoom(B, z, t, o, 0);
    const double k = 0.55 + 0.45 * (1 - q);
    if (s < 0.5) return a.sobre(UtilVideo::matriz(b, k, 0));
    return b.sobre(UtilVideo::matriz(a, k, 0));
}

// B shows through a 16 × 9 grid of growing cells, top-left first, drawn at half resolution.
Imagen rejilla(const Imagen& A, const Imagen& B, double x, Tamano t) {
    const int gw = std::max(16, int(std::clamp(t.ancho / 2, 0.0, 16384.0)));
    const int gh = std::max(9, int(std::clamp(t.alto / 2, 0.0, 16384.0)));
    Lienzo mascara;
    if (!mascara.crear(gw, gh)) return UtilVideo::mezclar(A, B, x);
    mascara.llenar({0, 0, 0, 1});
    const Pintura blanco = Pintura::solido({1, 1, 1, 1});
    const double cw = gw / 16.0, ch = gh / 9.0;
    for (int i = 0; i < 9; ++i) // rows counted from the bottom
        for (int j = 0; j < 16; ++j) {
            const double t0 = 0.4 * (j / 15.0 + (8 - i) / 8.0);
            const double h = UtilVideo::hash(97 * i + j);
            const double v = UtilVideo::suave((x - 0.65 * (t0 + 0.2 * h)) / 0.35);
            if (v > 0)
                mascara.rectangulo(j * cw + (cw - cw * v) / 2, i * ch + (ch - ch * v) / 2, cw * v,
                                   ch * v, blanco);
        }
    // Clamped, so that the frame's border rows, sampled half outside the mask, are not
    // mixed with its transparent outside.
    const Imagen m =
        UtilVideo::desdeQImage(mascara.imagen()).sujetada().escalada(t.ancho / gw, t.alto / gh);
    if (m.vacia()) return UtilVideo::mezclar(A, B, x);
    return UtilVideo::filtro("CIBlendWithMask",
                             {{clave::imagen, B}, {clave::fondo, A}, {clave::mascara, m}});
}

// Pixellation up to 80-pixel blocks, switching from A to B behind the coarsest blocks.
Imagen mosaico(const Imagen& A, const Imagen& B, double x, Tamano t) {
    const double d = 1 - std::abs(2 * x - 1);
    const double px = std::max(79 * d * d + 1, 1.0);
    const auto pixelar = [&](const Imagen& P) {
        return UtilVideo::filtro("CIPixellate", {{clave::imagen, P.sujetada()},
                                                 {clave::centro, Vector(t.ancho / 2, t.alto / 2)},
                                                 {clave::escala, px}});
    };
    const double m = UtilVideo::suave((x - 0.38) / 0.24);
    if (m <= 0) return pixelar(A);
    if (m >= 1) return pixelar(B);
    return UtilVideo::mezclar(pixelar(A), pixelar(B), m);
}

} // namespace

Imagen componer(const Imagen& a, const Imagen& b, double x, TransicionVideo tipo, Tamano tamano) {
    const Rectangulo R = UtilVideo::rect(tamano);
    x = UtilVideo::limitar(x, 0, 1);
    if (x <= 0) return a.recortada(R);
    if (x >= 1) return b.recortada(R);
    const Imagen A = a.recortada(R), B = b.recortada(R);
    const double s = (3 - 2 * x) * x * x;
    Imagen M;
    switch (tipo) {
    case TransicionVideo::blend:
        M = UtilVideo::mezclar(A, B, x);
        break;
    case TransicionVideo::luma:
        M = luma(A, B, x);
        break;
    case TransicionVideo::cube:
        M = cubo(A, B, s, tamano);
        break;
    case TransicionVideo::swap:
        M = intercambio(A, B, s, tamano);
        break;
    case TransicionVideo::grid:
        M = rejilla(A, B, x, tamano);
        break;
    case TransicionVideo::mosaic:
        M = mosaico(A, B, x, tamano);
        break;
    case TransicionVideo::push:
        M = B.trasladada((1 - s) * tamano.ancho, 0).sobre(A.trasladada(-s * tamano.ancho, 0));
        break;
    }
    return M.sobre(UtilVideo::negro(tamano)).recortada(R);
}

} // namespace tarvela::Transiciones
