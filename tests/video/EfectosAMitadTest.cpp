// Reverb AV and Edges take their smooth parts (the glow's blur, Reverb AV's feedback) at half
// size: over several frames of a picture with sharp lines, bright discs and a moving part,
// on an even and an odd frame, they look as the same recipes computed at full size.

#include "ImagenPrueba.h"

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"
#include "video/imagen/Acumulador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

using namespace recetas;

// Frame n: a sky that darkens upwards, thin bright posts, and two discs that move.
Imagen escena(int w, int h, int n) {
    std::vector<P> p(std::size_t(w * h));
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const int y = h - 1 - r;
            P c = y < h / 2 ? gris(25) : rgba(60, 70, uint8_t(100 + 2 * y), 255);
            if (y < h / 2 && x % 11 == 3) c = gris(230);
            for (int k = 0; k < 2; ++k) {
                const double cx = w * (0.3 + 0.4 * k) + 3 * n, cy = h * (0.55 + 0.1 * k);
                if (std::hypot(x - cx, y - cy) < 4 + 2 * k)
                    c = k ? rgba(255, 240, 60, 255) : gris(255);
            }
            p[std::size_t(r * w + x)] = c;
        }
    return imagenDe(w, h, p);
}

Entorno entorno(const Imagen& i, int w, int h, int n) {
    Entorno e;
    e.fuente = i;
    e.sujetada = i.sujetada();
    e.tamano = {double(w), double(h)};
    e.pulso = std::exp(-0.5 * (n % 6)); // a beat every six frames
    e.p = 0.5;
    return e;
}

// The recipes with their blurs and feedback at full size.
Imagen reverbEntero(const Entorno& e, Acumulador& acc, ContextoRender& ctx) {
    const ParametrosReverbAV p = parametrosReverbAV(e);
    const Imagen glow = UtilVideo::filtro("CIBloom", {{clave::imagen, e.sujetada},
                                                      {clave::radio, p.radio},
                                                      {clave::intensidad, p.intensidad}})
                            .recortada(e.R());
    const Imagen cola = UtilVideo::filtro(
        "CIGaussianBlur", {{clave::imagen, acc.imagen().sujetada()}, {clave::radio, 3}});
    const Imagen resto =
        UtilVideo::matriz(UtilVideo::zoom(cola, 1.006, e.tamano, 0, 0), p.retencion, 0)
            .recortada(e.R());
    acc.poner(
        UtilVideo::filtro("CILightenBlendMode", {{clave::imagen, glow}, {clave::fondo, resto}})
            .recortada(e.R()),
        ctx);
    return UtilVideo::filtro(
        "CIScreenBlendMode",
        {{clave::imagen, UtilVideo::matriz(acc.imagen(), 0.5, 0)}, {clave::fondo, glow}});
}

Imagen edgesEntero(const Entorno& e) {
    const ParametrosEdges b = parametrosEdges(e);
    const Imagen bordes = UtilVideo::filtro(
        "CIEdges", {{clave::imagen, e.sujetada}, {clave::intensidad, b.intensidad}});
    const Imagen brillo = UtilVideo::filtro(
        "CIBloom",
        {{clave::imagen, bordes}, {clave::radio, 6}, {clave::intensidad, b.intensidadBloom}});
    return UtilVideo::filtro("CIColorControls",
                             {{clave::imagen, brillo}, {clave::saturacion, 1.6}});
}

struct Diferencia {
    int mayor = 0;
    long mas2 = 0, total = 0; // components more than two steps apart, of all
};

void comparar(const Pixeles& a, const Pixeles& b, Diferencia& d) {
    ASSERT_EQ(a.p.size(), b.p.size());
    for (std::size_t i = 0; i < a.p.size(); ++i) {
        const P x = a.p[i], y = b.p[i];
        for (int v : {x.b - y.b, x.g - y.g, x.r - y.r, x.a - y.a}) {
            d.mayor = std::max(d.mayor, std::abs(v));
            d.mas2 += std::abs(v) > 2;
            ++d.total;
        }
    }
}

// Reverb AV differs by a few steps of 8 bits at most, mostly in its smeared feedback. The
// edges of the posts and discs reach values far above 1, where the glow's screen
// (s + k·b·(1 − s)) turns a small change of the blur into a large one: near them Edges may
// differ by a sixth; a shifted or mis-scaled blur would differ far more, and everywhere.
TEST(EfectosAMitad, ComoLasRecetasEnteras) {
    struct Caso {
        int w, h;
    };
    for (const Caso c : {Caso{160, 90}, Caso{161, 89}}) {
        SCOPED_TRACE(c.w);
        ContextoRender ctx(2);
        std::unique_ptr<Acumulador> acc, entera;
        Acumulador brillo(Rectangulo::vacio());
        Diferencia enReverb, enEdges;
        for (int n = 0; n < 12; ++n) {
            const Imagen i = escena(c.w, c.h, n);
            const Entorno e = entorno(i, c.w, c.h, n);
            if (!acc) {
                acc = std::make_unique<Acumulador>(extensionReverbAV(e));
                ASSERT_TRUE(acc->poner(inicioReverbAV(e), ctx));
                entera = std::make_unique<Acumulador>(e.R());
                ASSERT_TRUE(entera->poner(i, ctx));
                brillo = Acumulador(extensionBrilloReverbAV(e));
            }
            const Imagen r = reverbAV(e, acc.get(), brillo, ctx);
            EXPECT_EQ(r.extension(), e.R());
            comparar(render(ctx, r, 0, 0, c.w, c.h),
                     render(ctx, reverbEntero(e, *entera, ctx), 0, 0, c.w, c.h), enReverb);
            comparar(render(ctx, edges(e), 0, 0, c.w, c.h),
                     render(ctx, edgesEntero(e), 0, 0, c.w, c.h), enEdges);
        }
        EXPECT_LE(enReverb.mayor, 8);
        EXPECT_LT(enReverb.mas2, enReverb.total / 10);
        EXPECT_LE(enEdges.mayor, 48);
        EXPECT_LT(enEdges.mas2, enEdges.total / 4);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
