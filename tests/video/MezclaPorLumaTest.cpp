#include "ImagenPrueba.h"

#include "video/imagen/Filtros.h"
#include "video/imagen/filtros/MezclaPorLuma.h"

#include <gtest/gtest.h>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

// Pixels with every alpha from transparent to opaque, premultiplied.
Imagen variada(int ancho, int alto, int semilla, int x = 0, int y = 0) {
    std::vector<P> p;
    for (int i = 0; i < ancho * alto; ++i) {
        const int a = (i * 37 + semilla * 11) % 256;
        const auto c = [&](int k) { return uint8_t(((i * k + semilla) % 256) * a / 255); };
        p.push_back({c(13), c(29), c(7), uint8_t(a)});
    }
    return imagenDe(ancho, alto, p, x, y);
}

Imagen conFiltros(const Imagen& imagen, const Imagen& fondo, const Vector& fila, double k) {
    const Imagen matriz = crearFiltro("CIColorMatrix", {{clave::imagen, fondo},
                                                        {"inputRVector", fila},
                                                        {"inputGVector", fila},
                                                        {"inputBVector", fila},
                                                        {"inputAVector", Vector(0, 0, 0, 0)},
                                                        {"inputBiasVector", Vector(k, k, k, 1)}});
    return crearFiltro("CIBlendWithMask",
                       {{clave::imagen, imagen},
                        {clave::fondo, fondo},
                        {clave::mascara, crearFiltro("CIColorClamp", {{clave::imagen, matriz}})}});
}

// The one-pass key gives the very pixels of the three named filters: over pictures of every
// alpha, where only one of the two pictures has pixels (there the mask, a filter of the
// background, is transparent), at several thresholds, as bytes and as floats.
TEST(MezclaPorLuma, LosMismosPixelesQueLosTresFiltros) {
    ContextoRender ctx(2);
    const Imagen fondo = variada(37, 21, 1, 3, 2), imagen = variada(30, 25, 2);
    const Vector fila(5 * 0.2126, 5 * 0.7152, 5 * 0.0722, 0);
    for (double k : {-5.0, -3.1, -0.4, 0.2, 1.0}) {
        SCOPED_TRACE(k);
        const Imagen una = mezclarPorLuma(imagen, fondo, fila, k);
        const Imagen tres = conFiltros(imagen, fondo, fila, k);
        EXPECT_EQ(una.extension(), tres.extension());
        EXPECT_EQ(render(ctx, una, -2, -2, 45, 32), render(ctx, tres, -2, -2, 45, 32));
        EXPECT_EQ(renderFlotante(ctx, una, -2, -2, 45, 32),
                  renderFlotante(ctx, tres, -2, -2, 45, 32));
    }
    // A missing picture: the named filters' own answer.
    for (const auto& [s, d] : {std::pair{Imagen(), fondo}, {imagen, Imagen()}})
        EXPECT_EQ(render(ctx, mezclarPorLuma(s, d, fila, 0.5), 0, 0, 40, 30),
                  render(ctx, conFiltros(s, d, fila, 0.5), 0, 0, 40, 30));
}

} // namespace
} // namespace tarvela::pruebas
