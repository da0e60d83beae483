#include "ImagenPrueba.h"

#include "video/UtilVideo.h"
#include "video/imagen/Muestreo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

using img::Caja;
using img::Fuente;
using img::Px;
using img::Raster;

// The batch samplers resolve positions four or two at a time; every sample must be
// bilineal()'s, to the bit: inside the picture, on its edges, beyond them (transparent or
// clamped), far away and at non-finite points.
TEST(Muestreo, LotesComoPuntosSueltos) {
    const int w = 37, h = 23;
    std::vector<uint8_t> bytes(std::size_t(w * h * 4));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(UtilVideo::hash(int64_t(i)) * 256);
    Raster r;
    r.caja = {-5, 3, -5 + w, 3 + h};
    r.datos = bytes.data();
    r.paso = 4 * w;

    std::vector<double> xs, ys;
    const auto punto = [&](double x, double y) {
        xs.push_back(x);
        ys.push_back(y);
    };
    for (int k = 0; k < 400; ++k) // over the picture and a margin around it
        punto(-9 + 46 * UtilVideo::hash(2 * k), 28 * UtilVideo::hash(2 * k + 1));
    for (double c : {-5.0, -4.5, -4.4999, 31.5, 31.5001, 32.0, 3.5, 25.5, 26.0})
        punto(c, c - 20.25);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double c : {nan, inf, -inf, 1e7, -3e9, 8191.9, 8192.0, 1e30}) {
        punto(c, 10.25);
        punto(3.75, c);
        punto(c, c);
    }

    for (bool sujetar : {false, true}) {
        const Fuente f{&r, Caja{-3, 4, -5 + w, 3 + h}, sujetar, nullptr};
        const int n = int(xs.size());
        std::vector<Px> dobles(xs.size()), flotantes(xs.size());
        std::vector<float> q;
        for (int k = 0; k < n; ++k)
            q.insert(q.end(), {float(xs[std::size_t(k)]), float(ys[std::size_t(k)])});
        img::muestrearPuntosDobles(f, n, xs.data(), ys.data(), dobles.data());
        img::muestrearPuntos(f, n, q.data(), flotantes.data());
        for (int k = 0; k < n; ++k) {
            const std::size_t i = std::size_t(k);
            const Px d = img::bilineal(f, xs[i], ys[i]);
            EXPECT_EQ(std::memcmp(&dobles[i], &d, sizeof(Px)), 0)
                << sujetar << ": " << xs[i] << "," << ys[i];
            const float fx = q[2 * i], fy = q[2 * i + 1];
            const Px p = std::isfinite(fx) && std::isfinite(fy) ? img::bilineal(f, fx, fy) : Px{};
            EXPECT_EQ(std::memcmp(&flotantes[i], &p, sizeof(Px)), 0)
                << sujetar << ": " << fx << "," << fy;
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
