/*
 * Checks the hexagonal pixellate filter against a brute-force reference. The reference gives each
 * pixel to its nearest lattice centre and averages the clamped input per cell; the same search
 * then finds the mean that each rendered pixel has to show. Input and output both pass through
 * render, so the two sides share coordinates and byte format. A second test covers a flat colour,
 * the extent, a negative scale and a missing input.
 */
#include "ImagenPrueba.h"

#include "video/UtilVideo.h"
#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

struct Celda {
    int i, j;
    bool operator<(const Celda& o) const { return std::tie(i, j) < std::tie(o.i, o.j); }
};

// The lattice centre nearest to (x, y), by search.
Celda masCercana(double cx, double cy, double s, double x, double y) {
    // Rows lie s·√3/2 apart and each is shifted by s/2 against the one below, so neighbouring
    // centres are s apart: s = 5 gives rows about 4.33 apart.
    const double h = s * std::sqrt(3.0) / 2;
    const int j0 = int(std::floor((y - cy) / h));
    Celda mejor{0, 0};
    double d = 1e300;
    for (int j = j0 - 2; j <= j0 + 2; ++j) {
        const int i0 = int(std::floor((x - cx - j * s / 2) / s));
        for (int i = i0 - 2; i <= i0 + 2; ++i) {
            const double dx = x - (cx + j * s / 2 + i * s), dy = y - (cy + j * h);
            if (dx * dx + dy * dy < d) {
                d = dx * dx + dy * dy;
                mejor = {i, j};
            }
        }
    }
    return mejor;
}

TEST(FiltroPixelarHexagonal, CadaHexagonoEsLaMediaDeSusPixeles) {
    const int W = 17, H = 13;
    std::vector<P> v;
    for (int k = 0; k < W * H; ++k) {
        const auto h = [&](int c) { return uint8_t(UtilVideo::hash(int64_t(4 * k + c)) * 256); };
        // Premultiplied colours may not exceed alpha, so they are scaled by a / 255: a hash byte
        // of 255 with a = 40 gives 40.
        const uint8_t a = std::max(h(3), uint8_t(40));
        v.push_back({uint8_t(h(0) * a / 255), uint8_t(h(1) * a / 255), uint8_t(h(2) * a / 255), a});
    }
    const Imagen i = imagenDe(W, H, v);
    ContextoRender uno(1);
    const Pixeles entrada = render(uno, i, 0, 0, W, H);
    const auto en = [&](int x, int y) {
        return entrada.en(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
    };
    for (double s : {5.0, 3.7}) {
        SCOPED_TRACE(s);
        const double cx = 5.3, cy = 4.1;
        // Reference: the mean of the clamped input over the pixels of each hexagon.
        std::map<Celda, std::array<double, 5>> suma;
        // A pixel lies at most s/√3 from its centre, about 2.89 for s = 5, so a cell spans under 6
        // pixels; the margin of 8 completes the cells that reach into the picture.
        for (int y = -8; y < H + 8; ++y)
            for (int x = -8; x < W + 8; ++x) {
                const P p = en(x, y);
                auto& t = suma[masCercana(cx, cy, s, x + 0.5, y + 0.5)];
                t[0] += p.b;
                t[1] += p.g;
                t[2] += p.r;
                t[3] += p.a;
                t[4] += 1;
            }
        const Imagen hex = crearFiltro(
            "CIHexagonalPixellate",
            {{clave::imagen, i.sujetada()}, {clave::centro, Vector(cx, cy)}, {clave::escala, s}});
        for (int hilos : {1, 3}) {
            ContextoRender ctx(hilos);
            const Pixeles o = render(ctx, hex, 0, 0, W, H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // This pixel was counted in the loop above, so its cell exists and t[4] is at
                    // least 1.
                    const auto& t = suma[masCercana(cx, cy, s, x + 0.5, y + 0.5)];
                    const P p = o.en(x, y);
                    EXPECT_NEAR(p.b, t[0] / t[4], 1.01) << x << "," << y;
                    EXPECT_NEAR(p.g, t[1] / t[4], 1.01) << x << "," << y;
                    EXPECT_NEAR(p.r, t[2] / t[4], 1.01) << x << "," << y;
                    EXPECT_NEAR(p.a, t[3] / t[4], 1.01) << x << "," << y;
                }
        }
    }
}

TEST(FiltroPixelarHexagonal, UniformeYExtension) {
    ContextoRender ctx(2);
    const Imagen u = imagenDe(1, 1, {rgba(200, 100, 50, 255)});
    const Imagen hex = crearFiltro("CIHexagonalPixellate", {{clave::imagen, u.sujetada()}});
    // Rendering starts at y = 3, above the single pixel at (0, 0), so each pixel shown lies
    // outside the picture itself.
    for (const P& p : render(ctx, hex, -20, 3, 40, 30).p)
        EXPECT_EQ(p, rgba(200, 100, 50, 255));
    // Same extent as the input; scale below 1 counts as 1.
    EXPECT_EQ(crearFiltro("CIHexagonalPixellate", {{clave::imagen, u}}).extension(), u.extension());
    EXPECT_FALSE(
        crearFiltro("CIHexagonalPixellate", {{clave::imagen, u}, {clave::escala, -4.0}}).vacia());
    EXPECT_TRUE(crearFiltro("CIHexagonalPixellate", {}).vacia());
}

} // namespace
} // namespace tarvela::pruebas
