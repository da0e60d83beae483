/*
 * Checks five distortion filters by geometry instead of by stored pictures. A clamped picture
 * whose pixels hold their own coordinates goes through a filter, so each output pixel tells which
 * point was sampled. That point is compared with a mapping written independently here, from output
 * position to source position, and the worst distance must stay below 0.02 pixel. The later tests
 * cover chained distortions, pixels beyond the radius and parameters without effect.
 */
#include "ImagenPrueba.h"

#include "video/UtilVideo.h"
#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

constexpr int W = 64, H = 48;

// A float picture holding its own coordinates: pixel (i, j) is (x, y) = (i + ½, j + ½) in
// its blue and green. Bilinear sampling of a linear function is exact, so a distortion of it
// (clamped) shows, at each pixel, the point it samples, limited to the pixel centres.
Imagen coordenadas() {
    std::vector<float> v;
    for (int r = 0; r < H; ++r)
        for (int i = 0; i < W; ++i) {
            // Rows are stored top first while y grows upwards, so row 0 holds y = 47.5 and the
            // last row holds y = 0.5.
            v.insert(v.end(), {float(i + 0.5), float(H - 1 - r + 0.5), 0.0f, 1.0f});
        }
    return imagenFlotante(W, H, v).sujetada();
}

using Mapeo = std::function<void(double x, double y, double& qx, double& qy)>;

// The largest distance between the point each pixel shows and the mapping's point.
double error(const Imagen& deformada, const Mapeo& m) {
    // The filter output is read back as floats, because 8-bit storage could not hold coordinates
    // up to 63.5 or fractions of a pixel.
    ContextoRender ctx(2);
    const std::vector<float> f = renderFlotante(ctx, deformada, 0, 0, W, H);
    double peor = 0;
    for (int r = 0; r < H; ++r)
        for (int i = 0; i < W; ++i) {
            double qx, qy;
            m(i + 0.5, H - 1 - r + 0.5, qx, qy);
            // The clamped picture repeats its border pixels, so a sample beyond it shows the
            // nearest border centre: a mapping to x = −4 reads 0.5, and one to x = 70 reads 63.5.
            // The expected point needs the same limit.
            qx = std::clamp(qx, 0.5, W - 0.5);
            qy = std::clamp(qy, 0.5, H - 0.5);
            const float* p = &f[std::size_t(4 * (r * W + i))];
            peor = std::max(peor, std::hypot(p[0] - qx, p[1] - qy));
        }
    return peor;
}

Imagen distorsion(const char* filtro, const Imagen& i, Parametros p) {
    p.poner(clave::imagen, i);
    return crearFiltro(filtro, p);
}

// The centre lies on no pixel centre; the nearest one, (30.5, 20.5), is about 0.28 away. The
// distance is therefore never 0, which the pinch formulas below rely on, since they divide by
// sin(0) at t = 0.
const double cx = 30.3, cy = 20.7;

// Folds the angle around the centre into the first of n equal sectors, keeping the distance. Odd
// sectors are mirrored so that neighbours meet: with n = 6 a sector is 60°, and 80° past theta
// falls in sector 1, leaves 20° and is read at 60 − 20 = 40°.
Mapeo caleidoscopio(int n, double theta) {
    return [=](double x, double y, double& qx, double& qy) {
        const double w = 2 * M_PI / n, vx = x - cx, vy = y - cy, r = std::hypot(vx, vy);
        double phi = std::atan2(vy, vx) - theta;
        // Brings the angle into one turn before the sector is taken. Using floor handles several
        // turns and negative values, as with theta = 7, where phi can fall below −10.
        phi -= 2 * M_PI * std::floor(phi / (2 * M_PI));
        const int k = int(std::floor(phi / w));
        double f = phi - k * w;
        if (k % 2 == 1) f = w - f;
        qx = cx + r * std::cos(theta + f);
        qy = cy + r * std::sin(theta + f);
    };
}

// Radial mappings: q = c + v·g(t), t = |v|/R, the identity from t = 1.
Mapeo radial(double R, std::function<double(double)> g) {
    // A factor above 1 samples farther out and shrinks the picture towards the centre; below 1 it
    // magnifies. Pinch 1 at t = 0.5 gives 1/sin(45°) ≈ 1.41, bump 0.6 gives 1 − 0.6·0.25 = 0.85.
    // The functions passed here all reach 1 at t = 1, so there is no jump at the radius.
    return [=](double x, double y, double& qx, double& qy) {
        const double vx = x - cx, vy = y - cy, t = std::hypot(vx, vy) / R;
        const double f = t < 1 ? g(t) : 1;
        qx = cx + vx * f;
        qy = cy + vy * f;
    };
}

TEST(FiltrosDistorsion, CadaPixelMuestreaElPuntoDeSuMapeo) {
    const Imagen c = coordenadas();
    const Vector centro(cx, cy);
    struct Caso {
        const char* nombre;
        Imagen imagen;
        Mapeo mapeo;
    };
    // Each filter call is paired with the mapping for the same parameters. The count of 3.7 is
    // expected to act as 3 segments, its fraction dropped.
    const Caso casos[] = {
        {"caleidoscopio 6",
         distorsion("CIKaleidoscope", c,
                    {{"inputCount", 6}, {clave::centro, centro}, {clave::angulo, 0.4}}),
         caleidoscopio(6, 0.4)},
        {"caleidoscopio 5 (impar)",
         distorsion("CIKaleidoscope", c,
                    {{"inputCount", 5}, {clave::centro, centro}, {clave::angulo, -1.0}}),
         caleidoscopio(5, -1.0)},
        {"caleidoscopio 3",
         distorsion("CIKaleidoscope", c,
                    {{"inputCount", 3.7}, {clave::centro, centro}, {clave::angulo, 7.0}}),
         caleidoscopio(3, 7.0)},
        {"salpicadura circular",
         distorsion("CICircleSplashDistortion", c, {{clave::centro, centro}, {clave::radio, 9.5}}),
         [](double x, double y, double& qx, double& qy) {
             // Beyond the radius each point reads the circle in its own direction: at distance 19
             // the factor is 9.5/19 = 0.5.
             const double vx = x - cx, vy = y - cy, r = std::hypot(vx, vy);
             const double f = r <= 9.5 ? 1 : 9.5 / r;
             qx = cx + vx * f;
             qy = cy + vy * f;
         }},
        {"pellizco 0.7",
         distorsion("CIPinchDistortion", c,
                    {{clave::centro, centro}, {clave::radio, 18.0}, {clave::escala, 0.7}}),
         radial(18, [](double t) { return std::pow(std::sin(M_PI / 2 * t), -0.7); })},
        {"pellizco 1",
         distorsion("CIPinchDistortion", c,
                    {{clave::centro, centro}, {clave::radio, 18.0}, {clave::escala, 1.0}}),
         radial(18, [](double t) { return 1 / std::sin(M_PI / 2 * t); })},
        {"remolino 2.5",
         distorsion("CITwirlDistortion", c,
                    {{clave::centro, centro}, {clave::radio, 15.0}, {clave::angulo, 2.5}}),
         [](double x, double y, double& qx, double& qy) {
             // The turn fades from 2.5 radians at the centre to 0 at the radius, with 2.5·0.25 =
             // 0.625 halfway. Sampling turns clockwise for a positive angle, so the picture itself
             // appears turned counterclockwise.
             const double vx = x - cx, vy = y - cy, t = std::hypot(vx, vy) / 15;
             const double phi = t < 1 ? 2.5 * (1 - t) * (1 - t) : 0;
             qx = cx + std::cos(phi) * vx + std::sin(phi) * vy;
             qy = cy - std::sin(phi) * vx + std::cos(phi) * vy;
         }},
        {"bulto 0.6",
         distorsion("CIBumpDistortion", c,
                    {{clave::centro, centro}, {clave::radio, 15.0}, {clave::escala, 0.6}}),
         radial(15, [](double t) { return 1 - 0.6 * (1 - t) * (1 - t); })},
        {"bulto −0.5",
         distorsion("CIBumpDistortion", c,
                    {{clave::centro, centro}, {clave::radio, 15.0}, {clave::escala, -0.5}}),
         radial(15, [](double t) { return 1 + 0.5 * (1 - t) * (1 - t); })},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        EXPECT_EQ(k.imagen.extension(), Rectangulo::infinito());
        EXPECT_LT(error(k.imagen, k.mapeo), 0.02);
    }
}

// A distortion of a distorted or zoomed clamped picture samples the picture once, at the
// composed point.
TEST(FiltrosDistorsion, LasDistorsionesSeguidasSeComponen) {
    const Imagen c = coordenadas();
    const Vector centro(cx, cy);
    const Imagen pellizco =
        distorsion("CIPinchDistortion", c,
                   {{clave::centro, centro}, {clave::radio, 20.0}, {clave::escala, 0.5}});
    const Imagen ambos =
        distorsion("CITwirlDistortion", pellizco,
                   {{clave::centro, centro}, {clave::radio, 16.0}, {clave::angulo, -1.5}});
    const Mapeo p = radial(20, [](double t) { return std::pow(std::sin(M_PI / 2 * t), -0.5); });
    EXPECT_LT(error(ambos,
                    [&](double x, double y, double& qx, double& qy) {
                        const double vx = x - cx, vy = y - cy, t = std::hypot(vx, vy) / 16;
                        const double phi = t < 1 ? -1.5 * (1 - t) * (1 - t) : 0;
                        // Mappings run from output to source, so the filter applied last, the
                        // twirl, moves the point first and the pinch then takes the result.
                        // Swapping them would describe another picture.
                        p(cx + std::cos(phi) * vx + std::sin(phi) * vy,
                          cy - std::sin(phi) * vx + std::cos(phi) * vy, qx, qy);
                    }),
              0.02);
    // The kaleidoscope of a zoomed picture.
    const Imagen zoom = UtilVideo::zoom(c, 1.3, {W, H}, 0, 0);
    const Imagen k = distorsion("CIKaleidoscope", zoom,
                                {{"inputCount", 4}, {clave::centro, centro}, {clave::angulo, 0.2}});
    const Mapeo kal = caleidoscopio(4, 0.2);
    EXPECT_LT(error(k,
                    [&](double x, double y, double& qx, double& qy) {
                        kal(x, y, qx, qy);
                        // Undoes the zoom about the picture's middle after the kaleidoscope has
                        // chosen its point: x = 45 becomes 32 + 13/1.3 = 42.
                        qx = W / 2.0 + (qx - W / 2.0) / 1.3;
                        qy = H / 2.0 + (qy - H / 2.0) / 1.3;
                    }),
              0.02);
}

// Outside their radius pinch, twirl and bump leave the picture as it is, bit for bit.
TEST(FiltrosDistorsion, FueraDelRadioLaImagenIntacta) {
    // The products wrap at 256 and neighbouring pixels differ in every channel, so even a shift by
    // one pixel shows up. Alpha runs from 128 to 255, which brings partly transparent pixels into
    // the exact comparison.
    std::vector<P> v;
    for (int k = 0; k < 30 * 20; ++k)
        v.push_back(rgba(uint8_t(k * 7), uint8_t(k * 13), uint8_t(k * 29), uint8_t(128 + k % 128)));
    const Imagen i = imagenDe(30, 20, v).sujetada();
    ContextoRender ctx(2);
    const Pixeles base = render(ctx, i, 0, 0, 30, 20);
    const Parametros p{{clave::imagen, i},
                       {clave::centro, Vector(12.3, 9.6)},
                       {clave::radio, 5.0},
                       {clave::escala, 0.6},
                       {clave::angulo, 2.0}};
    for (const char* f : {"CIPinchDistortion", "CITwirlDistortion", "CIBumpDistortion"}) {
        SCOPED_TRACE(f);
        const Pixeles o = render(ctx, crearFiltro(f, p), 0, 0, 30, 20);
        int cambiados = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                // Distances are measured from pixel centres, and the radius itself counts as
                // outside, as in the t < 1 tests above. In row 9, x = 17 lies 5.2 away and must be
                // intact, while x = 16 lies 4.2 away and may change.
                if (std::hypot(x + 0.5 - 12.3, y + 0.5 - 9.6) >= 5) {
                    EXPECT_EQ(o.en(x, y), base.en(x, y)) << x << "," << y;
                } else {
                    cambiados += o.en(x, y) != base.en(x, y);
                }
            }
        // The disc covers about 78 pixels. Without this lower bound a filter that merely returned
        // its input would pass.
        EXPECT_GT(cambiados, 20);
    }
}

TEST(FiltrosDistorsion, ParametrosNeutrosYCasosLimite) {
    const Imagen i = imagenDe(2, 2, {gris(1), gris(2), gris(3), gris(4)});
    // No effect: the input itself.
    EXPECT_EQ(distorsion("CIPinchDistortion", i, {{clave::escala, 0.0}}), i);
    EXPECT_EQ(distorsion("CIBumpDistortion", i, {{clave::escala, 0.0}}), i);
    EXPECT_EQ(distorsion("CITwirlDistortion", i, {{clave::angulo, 0.0}}), i);
    // A negative radius must also yield the input, here with no angle given.
    EXPECT_EQ(distorsion("CITwirlDistortion", i, {{clave::radio, -3.0}}), i);
    for (const char* f : {"CIKaleidoscope", "CICircleSplashDistortion", "CIPinchDistortion",
                          "CITwirlDistortion", "CIBumpDistortion"})
        EXPECT_TRUE(crearFiltro(f, {}).vacia()) << f;
    // A finite input is transparent where the samples fall outside it; one segment is the
    // picture itself.
    ContextoRender ctx(1);
    // With one segment the sector is the full turn, so k is 0 and every point maps to itself. The
    // input is not clamped here, hence pixel (3, 3) reads outside the 2 × 2 picture and stays
    // transparent.
    const Imagen uno =
        distorsion("CIKaleidoscope", i, {{"inputCount", 1}, {clave::centro, Vector(1, 1)}});
    EXPECT_EQ(render(ctx, uno, 0, 0, 2, 2), render(ctx, i, 0, 0, 2, 2));
    EXPECT_EQ(render(ctx, uno, 3, 3, 1, 1).p[0], transparente);
}

} // namespace
} // namespace tarvela::pruebas
