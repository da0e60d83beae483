#include "app/ventana/limitesDivisores.h"

#include "ui/controls/Divisor.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using Campo = Diseno::Campo;

// A "2 platos · Vinilo" window: 100 that never yields, a header of 64 (40 at least), a footer
// of 20 (all or nothing), a waveform row of 150 (64 at least), a deck row of at least 300, a
// sampler row of at least 70, a library of at least 110; 574 with every zone at its least.
MedidasVentana ventana(int alto) {
    MedidasVentana m;
    m.zonas.disposicion = Disposicion::vinilo;
    m.alto = alto;
    m.columna.fijo = 100;
    m.columna.cabecera = {64, 40};
    m.columna.pie = {20, 0, true};
    m.columna.ondas = {150, 64};
    m.columna.medio.minimo = 300;
    m.columna.sampler.minimo = 70;
    m.columna.bibliotecaMinima = 110;
    m.filaSampler = true;
    return m;
}

Diseno::Valores tamanos(double platos, double sampler, double biblioteca) {
    Diseno::Valores v = Diseno::porDefecto(QSizeF(1440, 900));
    v[size_t(Campo::altoPlatos)] = platos;
    v[size_t(Campo::altoSampler)] = sampler;
    v[size_t(Campo::altoBiblioteca)] = biblioteca;
    return v;
}

void esperarRango(RangoTamano r, RangoTamano e) {
    EXPECT_EQ(r.minimo, e.minimo);
    EXPECT_EQ(r.maximo, e.maximo);
}

// The library's bar goes up to where every zone above is at its least, never past its
// designed range, and down to the library's least; a window too short for more gives a range
// of one value, never an empty one.
TEST(LimitesDivisores, LaBibliotecaCreceHastaQueLasZonasDeArribaEstanAlMinimo) {
    const struct {
        int alto;
        RangoTamano esperado;
    } casos[] = {
        {900, {110, 900 - 574}},
        {1200, {110, 1200 - 574}},
        {2000, {110, 900}},
        {600, {110, 110}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alto);
        for (double biblioteca : {110.0, 250.0})
            esperarRango(limitesBiblioteca(ventana(c.alto), tamanos(400, 100, biblioteca)),
                         c.esperado);
    }
}

// A scaled row's bar: from the least size whose scaled height reaches the row's least, up to
// the last size for which the zones around can still give the row its scaled height.
TEST(LimitesDivisores, UnaFilaEscaladaParaDondeSuAltoYaNoCabe) {
    const struct {
        Disposicion disposicion;
        Campo campo;
        int RepartoAltos::*alto;
        RangoTamano rango;
    } filas[] = {
        {Disposicion::vinilo, Campo::altoSampler, &RepartoAltos::sampler, rangoDivisor::sampler},
        {Disposicion::video, Campo::altoVideo, &RepartoAltos::medio, rangoDivisor::video},
    };
    for (const auto& f : filas) {
        for (int alto : {760, 900, 1100}) {
            SCOPED_TRACE(testing::Message() << int(f.disposicion) << " " << alto);
            MedidasVentana m = ventana(alto);
            m.zonas.disposicion = f.disposicion;
            if (f.disposicion == Disposicion::video) m.columna.ondas = {};
            const int minimo =
                f.campo == Campo::altoSampler ? m.columna.sampler.minimo : m.columna.medio.minimo;
            const Diseno::Valores v = tamanos(400, 100, 150);
            const auto escalado = [&](double valor) {
                Diseno::Valores w = v;
                w[size_t(f.campo)] = valor;
                return int(std::lround(valor * factorPara(m, w)));
            };
            const auto cabe = [&](double valor) {
                return repartoCon(m, v, f.campo, valor).*f.alto >=
                       std::max(escalado(valor), minimo);
            };
            const RangoTamano r = limitesEscalado(m, v, f.campo);
            ASSERT_GE(r.minimo, f.rango.minimo);
            ASSERT_LE(r.maximo, f.rango.maximo);
            ASSERT_LE(r.minimo, r.maximo);
            if (r.minimo > f.rango.minimo) {
                EXPECT_GE(escalado(r.minimo), minimo);
                EXPECT_LT(escalado(r.minimo - 1), minimo);
            }
            if (r.maximo > r.minimo) {
                EXPECT_TRUE(cabe(r.maximo));
            }
            if (r.maximo < f.rango.maximo) {
                EXPECT_FALSE(cabe(r.maximo + 1));
            }
        }
    }
    // A short window: the sampler's least scaled height is reached, and the zones around
    // cannot give it more.
    const RangoTamano r = limitesEscalado(ventana(700), tamanos(400, 100, 110), Campo::altoSampler);
    EXPECT_GT(r.minimo, rangoDivisor::sampler.minimo);
    EXPECT_LT(r.maximo, rangoDivisor::sampler.maximo);
}

// Side by side each panel keeps at least its least width; "1 plato" shows the mixer at 0.6 of
// its size, and "4 platos" at least 330 wide.
TEST(LimitesDivisores, LosPanelesLadoALadoGuardanSuAnchoMinimo) {
    const int g = Divisor::grosor;
    const struct {
        const char* caso;
        Disposicion disposicion;
        AnchosFila anchos;
        RangoTamano esperado;
    } casos[] = {
        {"1 plato, at 0.6", Disposicion::unPlato, {1000, {500, 0, 0, 0}, 1, 150}, {250, 520}},
        {"1 plato, its least within the range",
         Disposicion::unPlato,
         {1000, {500, 0, 0, 0}, 1, 60},
         {120, 520}},
        {"2 platos",
         Disposicion::vinilo,
         {1000, {300, 300, 0, 0}, 2, 250},
         {250, 1000 - 600 - 2 * g}},
        {"2 platos, never empty", Disposicion::ondas, {800, {300, 300, 0, 0}, 2, 250}, {250, 250}},
        {"2 platos, room for more than the range",
         Disposicion::vinilo,
         {1600, {300, 300, 0, 0}, 2, 150},
         {200, 520}},
        {"4 platos, two columns of the wider deck",
         Disposicion::cuatro,
         {1200, {300, 320, 280, 350}, 2, 340},
         {340, 1200 - 2 * g - 300 - 350}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        esperarRango(limitesMezclador(c.disposicion, c.anchos), c.esperado);
    }
    EXPECT_EQ(anchoMezclador(Disposicion::unPlato, 300), 180);
    EXPECT_EQ(anchoMezclador(Disposicion::vinilo, 300), 300);
    EXPECT_EQ(anchoMezclador(Disposicion::cuatro, 300), 330);
    EXPECT_EQ(anchoMezclador(Disposicion::cuatro, 400), 400);

    // The upright waveforms take what the decks and the mixer leave.
    AnchosFila vertical{1000, {300, 300, 0, 0}, 2, 0, 250, 60};
    esperarRango(limitesOndasVerticales(vertical), {90, 1000 - 600 - 2 * g - 250});
    vertical.columnaOndasMinima = 120;
    vertical.mezclador = 500;
    esperarRango(limitesOndasVerticales(vertical), {120, 120});

    // The microphone beside the sampler.
    esperarRango(limitesMic(1000, 600, 250), {250, 1000 - g - 600});
    esperarRango(limitesMic(1400, 300, 150), {220, 700});
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
