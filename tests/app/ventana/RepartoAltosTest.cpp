#include "app/ventana/repartoAltos.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// A column of 1000: 100 that never yields, a header of 64 (40 at least), a footer of 20 (all
// or nothing), a waveform row of 150 (88 at least), a middle row of 400 (300 at least), a
// sampler row of 100 (70 at least), a library of at least 110.
EntradaReparto columna(int alto) {
    EntradaReparto e;
    e.alto = alto;
    e.fijo = 100;
    e.cabecera = {64, 40};
    e.pie = {20, 0, true};
    e.ondas = {150, 88};
    e.medio = {400, 300};
    e.sampler = {100, 70};
    e.bibliotecaMinima = 110;
    return e;
}

void esperarReparto(const RepartoAltos& r, const RepartoAltos& e) {
    EXPECT_EQ(r.cabecera, e.cabecera);
    EXPECT_EQ(r.pie, e.pie);
    EXPECT_EQ(r.ondas, e.ondas);
    EXPECT_EQ(r.filaCompacta, e.filaCompacta);
    EXPECT_EQ(r.medio, e.medio);
    EXPECT_EQ(r.sampler, e.sampler);
    EXPECT_EQ(r.biblioteca, e.biblioteca);
}

TEST(RepartoAltos, LasZonasCedenEnSuOrdenYNuncaBajoSuMinimo) {
    struct Caso {
        int alto;
        RepartoAltos esperado; // header, footer, waves, compact row, middle, sampler, library
    };
    const Caso casos[] = {
        // Room for all: the library takes the rest.
        {1100, {64, 20, 150, 0, 400, 100, 266}},
        {944, {64, 20, 150, 0, 400, 100, 110}},
        // 10 short: the header gives it.
        {934, {54, 20, 150, 0, 400, 100, 110}},
        // 30 short: the header gives its 24, the footer goes whole.
        {914, {40, 0, 150, 0, 400, 100, 124}},
        // The waveform row down to its least.
        {848, {40, 0, 98, 0, 400, 100, 110}},
        {838, {40, 0, 88, 0, 400, 100, 110}},
        // Then the two rows, each by its share of what it has above its least: 100 and 30.
        {786, {40, 0, 88, 0, 360, 88, 110}},
        {708, {40, 0, 88, 0, 300, 70, 110}},
        // Shorter than every least: the library gives what is missing.
        {650, {40, 0, 88, 0, 300, 70, 52}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alto);
        esperarReparto(repartirAltos(columna(c.alto)), c.esperado);
    }
    EXPECT_EQ(altoMinimoReparto(columna(0)), 100 + 40 + 0 + 88 + 300 + 70 + 110);
}

// The library's own size is kept while the zones above can fold for it; a smaller one given
// by the DJ leaves them their height.
TEST(RepartoAltos, LasZonasSePlieganPorElTamanoPropioDeLaBiblioteca) {
    struct Caso {
        int preferida;
        RepartoAltos esperado;
    };
    const Caso casos[] = {
        {200, {40, 0, 88, 0, 341, 81, 200}},
        {150, {40, 0, 88, 0, 381, 91, 150}},
        {110, {40, 0, 88, 0, 412, 100, 110}},
        // More than the zones can give: they stop at their least.
        {600, {40, 0, 88, 0, 300, 70, 252}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preferida);
        EntradaReparto e = columna(850);
        e.medio = {450, 300};
        e.sampler = {110, 70};
        e.bibliotecaPreferida = c.preferida;
        esperarReparto(repartirAltos(e), c.esperado);
        // The window's least height stays that of the library's least.
        EXPECT_EQ(altoMinimoReparto(e), altoMinimoReparto(columna(0)));
    }
}

TEST(RepartoAltos, LaFilaDePlatosCompactosCedeAntesQueLaPaginaDeVideo) {
    EntradaReparto e = columna(900);
    e.ondas = {};
    e.filaCompacta = {211, 165};
    const RepartoAltos r = repartirAltos(e);
    EXPECT_EQ(r.cabecera, 40);
    EXPECT_EQ(r.filaCompacta, 165);
    EXPECT_EQ(r.medio, 388);
    EXPECT_EQ(r.sampler, 97);
    EXPECT_EQ(r.biblioteca, 110);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
