/*
 * Checks that a picture built from filters renders to the same values however the work is done: on
 * one thread or several, with runs of steps fused or taken singly, and, within a small tolerance,
 * through a deformation map or a transform. ruido supplies repeatable pixels and recetaCompleta
 * chains them into a large recipe; render gives 8-bit pixels to compare, renderFlotante the floats
 * before that rounding. The last tests exercise PoolHilos by itself, with counters showing which
 * indices ran.
 */
#include "ImagenPrueba.h"

#include "video/UtilVideo.h"
#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

// A picture with detail everywhere: a hash of the position, partly transparent.
Imagen ruido(int ancho, int alto, int x = 0, int y = 0) {
    std::vector<P> p(std::size_t(ancho * alto));
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Each pixel hashes four numbers of its own, one per channel: pixel 2 uses 8 to 11. The
        // index is counted within the picture, so x and y do not alter the pixels.
        const auto h = [&](int k) { return uint8_t(UtilVideo::hash(int64_t(4 * i + k)) * 256); };
        // At least 1, so no pixel is wholly transparent.
        const uint8_t a = std::max(h(3), uint8_t(1));
        // Colours are premultiplied, hence no larger than the alpha: a hash of 200 with alpha 51
        // gives 200 * 51 / 255 = 40.
        p[i] = {uint8_t(h(0) * a / 255), uint8_t(h(1) * a / 255), uint8_t(h(2) * a / 255), a};
    }
    return imagenDe(ancho, alto, p, x, y);
}

// A shift as a deformation, to check the map path against the transform path.
class Corrimiento : public Deformacion {
public:
    Corrimiento(double dx, double dy) : dx_(dx), dy_(dy) {}
    // The context finds stored maps by this key, so it must hold every parameter that mapear uses.
    // std::to_string keeps six decimals, so shifts that differ by less can share a key.
    std::string clave() const override {
        return "corrimiento " + std::to_string(dx_) + " " + std::to_string(dy_);
    }
    // The mapping runs backwards, from a point of the result to the point of the source it shows.
    // With dx = 1.3, result x = 10 reads source x = 8.7, which moves the picture to the right.
    void mapear(double x, double y, double& qx, double& qy) const override {
        qx = x - dx_;
        qy = y - dy_;
    }

private:
    double dx_, dy_;
};

// A recipe that goes through every kind of node: sources, crops, transforms, clamps,
// per-pixel runs, blurs, bloom, pixellation, gradients and a deformation.
Imagen recetaCompleta(double t) {
    const Tamano cuadro{97, 61};
    const Imagen a = ruido(80, 50, 5, 3);
    const Imagen b = ruido(60, 70, -4, -2).transformada(Afin::rotacion(0.3));
    // The first picture covers 5 to 85 by 3 to 53, less than the 97 by 61 frame; clamping gives
    // the pixellation colours beyond those edges. The centre is the middle of the frame.
    const Imagen pix = crearFiltro(
        "CIPixellate",
        {{clave::imagen, a.sujetada()}, {clave::centro, Vector(48.5, 30.5)}, {clave::escala, 5.5}});
    const Imagen blur = crearFiltro("CIGaussianBlur", {{clave::imagen, b}, {clave::radio, 3.0}});
    const Imagen mezcla = UtilVideo::mezclar(pix, blur, t);
    const Imagen zoom = UtilVideo::zoom(mezcla.sujetada().recortada(UtilVideo::rect(cuadro)), 1.07,
                                        cuadro, 2.5, -1);
    const Imagen glow =
        crearFiltro("CIBloom", {{clave::imagen, zoom.recortada(UtilVideo::rect(cuadro))},
                                {clave::radio, 4.0},
                                {clave::intensidad, 1.2}});
    const Imagen fondo =
        crearFiltro("CIRadialGradient", {{clave::centro, Vector(40, 30)},
                                         {"inputRadius0", 0},
                                         {"inputRadius1", 70},
                                         {"inputColor0", ColorRGBA{0.2, 0.4, 0.9, 1}},
                                         {"inputColor1", ColorRGBA{0, 0, 0.1, 1}}});
    // Fractional shifts make the samples fall between pixels, so interpolation is tested too.
    const Imagen movido = deformar(glow.sujetada(), std::make_shared<Corrimiento>(1.3, -0.7));
    return UtilVideo::matriz(UtilVideo::opacidad(movido, 0.8).sobre(fondo), 1.1, -0.05)
        .recortada(UtilVideo::rect(cuadro));
}

TEST(ContextoRender, EnBandasIgualQueEnUnHiloBitABit) {
    const Imagen r = recetaCompleta(0.4);
    ContextoRender uno(1);
    // The region runs from -3 to 100 and from -2 to 65, past the frame on all four sides, so the
    // empty border is compared as well.
    const Pixeles ref = render(uno, r, -3, -2, 103, 67);
    const std::vector<float> refF = renderFlotante(uno, r, -3, -2, 103, 67);
    // None of these counts divides the 67 rows evenly.
    for (int hilos : {2, 3, 5}) {
        SCOPED_TRACE(hilos);
        ContextoRender varios(hilos);
        EXPECT_EQ(varios.hilos(), hilos);
        EXPECT_EQ(render(varios, r, -3, -2, 103, 67), ref);
        const std::vector<float> f = renderFlotante(varios, r, -3, -2, 103, 67);
        // Comparing bytes is stricter than comparing floats: it even tells 0.0 from -0.0.
        EXPECT_EQ(std::memcmp(f.data(), refF.data(), f.size() * sizeof(float)), 0);
    }
    // Something was drawn: neither empty nor uniform.
    EXPECT_NE(ref.en(10, 10, -3, -2), ref.en(60, 40, -3, -2));
}

TEST(ContextoRender, LasCorridasFusionadasIgualanAlPasoAPaso) {
    const Imagen i = ruido(23, 17);
    const Imagen g = crearFiltro("CILinearGradient", {{"inputPoint0", Vector(0, 0)},
                                                      {"inputPoint1", Vector(23, 17)},
                                                      {"inputColor0", ColorRGBA{1, 0, 0, 0.5}}});
    // Colour matrices, a dissolve, a fade and two compositings, one after the other.
    const Imagen corrida = UtilVideo::matriz(
        UtilVideo::opacidad(UtilVideo::mezclar(UtilVideo::matriz(i, 1.3, 0.1), g, 0.35), 0.7)
            .sobre(UtilVideo::matriz(g, 0.5, 0))
            .sobre(i.trasladada(2, 1)),
        0.9, -0.02);
    ContextoRender ctx(2);
    const std::vector<float> fusionado = renderFlotante(ctx, corrida, -2, -1, 27, 20);
    // The option stays set on the context, so the fused render has to come before it.
    ctx.ponerOpciones({.sinFusion = true});
    const std::vector<float> paso = renderFlotante(ctx, corrida, -2, -1, 27, 20);
    EXPECT_EQ(std::memcmp(fusionado.data(), paso.data(), paso.size() * sizeof(float)), 0);
}

TEST(ContextoRender, FijarConservaValoresFueraDeRango) {
    ContextoRender ctx(2);
    // 204 / 255 is 0.8, the value followed below.
    const Imagen gris = imagenDe(2, 2, std::vector<P>(4, pruebas::gris(204)));
    // 0.8 × 2 = 1.6 kept as a float, halved afterwards: 0.8 again, not 0.5.
    const Imagen fija = ctx.fijar(UtilVideo::matriz(gris, 2, 0), Rectangulo::de(0, 0, 2, 2));
    EXPECT_EQ(fija.extension(), Rectangulo::de(0, 0, 2, 2));
    EXPECT_EQ(render(ctx, UtilVideo::matriz(fija, 0.5, 0), 0, 0, 2, 2),
              (Pixeles{2, 2, std::vector<P>(4, pruebas::gris(204))}));
}

TEST(ContextoRender, LaDeformacionMuestreaComoLaTransformacionYGuardaSuMapa) {
    ContextoRender ctx(2);
    const Imagen i = ruido(31, 19, 2, 1);
    const Pixeles afin = render(ctx, i.trasladada(1.3, -0.7), 0, 0, 36, 22);
    const Pixeles mapa =
        render(ctx, deformar(i, std::make_shared<Corrimiento>(1.3, -0.7)), 0, 0, 36, 22);
    for (std::size_t k = 0; k < afin.p.size(); ++k) {
        const P a = afin.p[k], b = mapa.p[k];
        // The four channel differences together may reach 4, such as one step in each, because the
        // two paths work out their sample positions separately.
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) +
                      std::abs(a.a - b.a),
                  4)
            << k;
    }
    // Counted after the first deformed render, so its map is already included.
    const int antes = ctx.mapasCalculados();
    // A new object with equal parameters: the cache must go by clave, not by the object's
    // identity.
    render(ctx, deformar(i, std::make_shared<Corrimiento>(1.3, -0.7)), 0, 0, 36, 22);
    EXPECT_EQ(ctx.mapasCalculados(), antes); // same parameters and region: from the cache
    render(ctx, deformar(i, std::make_shared<Corrimiento>(1.4, -0.7)), 0, 0, 36, 22);
    EXPECT_EQ(ctx.mapasCalculados(), antes + 1);

    // A deformation that declares an extent shows nothing outside it.
    struct Ventana : Corrimiento {
        // The inherited key for a zero shift matches none of those rendered earlier with this
        // context, so no stored map can stand in for this one.
        Ventana() : Corrimiento(0, 0) {}
        Rectangulo extension(const Rectangulo&) const override {
            return Rectangulo::de(4, 4, 10, 5);
        }
    };
    // The clamped source has colour beyond its own edges, so the limits tested here come from the
    // declared extent: x from 4 to 14, y from 4 to 9.
    const Imagen v = deformar(i.sujetada(), std::make_shared<Ventana>());
    EXPECT_EQ(v.extension(), Rectangulo::de(4, 4, 10, 5));
    const Pixeles px = render(ctx, v, 0, 0, 20, 12);
    EXPECT_EQ(px.en(3, 5), transparente);
    EXPECT_EQ(px.en(5, 5), render(ctx, i.sujetada(), 5, 5, 1, 1).p[0]);
}

TEST(PoolHilos, CadaIndiceUnaVezYEnUnHiloDelPool) {
    EXPECT_GE(PoolHilos::hilosPorDefecto(), 1);
    PoolHilos pool(3);
    // Covers no jobs at all, fewer jobs than threads, and many more.
    for (int n : {0, 1, 2, 7, 100}) {
        std::vector<std::atomic<int>> veces(static_cast<std::size_t>(n));
        std::atomic<bool> fuera{false};
        pool.paraCada(n, [&](int i, int hilo) {
            veces[std::size_t(i)]++;
            // Thread numbers must lie in 0 to 2, so callers can use them to index per-thread data.
            // The flag is atomic because several threads may set it.
            if (hilo < 0 || hilo >= 3) fuera = true;
        });
        // The counters are read without further waiting: paraCada must return after its last job,
        // which also uses these locals by reference.
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(veces[std::size_t(i)], 1) << n << " " << i;
        EXPECT_FALSE(fuera);
    }
}

TEST(PoolHilos, LlamadasSeguidasYUnFalloDelLlamador) {
    PoolHilos pool(3);
    // Many short calls in a row: a worker that wakes late for one takes no job of the next.
    std::vector<std::atomic<int>> veces(8);
    // A job taken twice or lost in any round would leave some counter off 2000.
    for (int k = 0; k < 2000; ++k)
        pool.paraCada(8, [&](int i, int) { veces[std::size_t(i)]++; });
    for (const std::atomic<int>& v : veces)
        EXPECT_EQ(v, 2000);
    // A job that throws on the calling thread: the call returns once the jobs under way end,
    // rethrows, and the pool goes on working.
    try {
        // The test accepts a call that does not throw: if the calling thread took none of the 64
        // indices, there would be nothing to rethrow.
        pool.paraCada(64, [&](int, int hilo) {
            if (hilo == 0) throw std::runtime_error("fallo");
        });
    } catch (const std::runtime_error&) {
    }
    // Fresh counters show that no index left from the interrupted call reaches the next one.
    std::vector<std::atomic<int>> despues(50);
    pool.paraCada(50, [&](int i, int) { despues[std::size_t(i)]++; });
    for (const std::atomic<int>& v : despues)
        EXPECT_EQ(v, 1);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
