#include "soporteOndas.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/coloresOnda.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(VistaOndaGeneral, LasColumnasTomanSusRangosDePicos) {
    using R = std::pair<int64_t, int64_t>;
    struct Caso {
        int64_t picos;
        int columnas;
        std::vector<R> rangos;
    } casos[] = {
        {10, 4, {{0, 2}, {2, 5}, {5, 7}, {7, 10}}},
        // Fewer peaks than columns: each column still takes one, repeated.
        {3, 5, {{0, 1}, {0, 1}, {1, 2}, {1, 2}, {2, 3}}},
        {0, 2, {{0, 0}, {0, 0}}},
    };
    for (const Caso& c : casos)
        for (int i = 0; i < c.columnas; ++i)
            EXPECT_EQ(VistaOnda::rangoColumna(c.picos, c.columnas, i), c.rangos[size_t(i)])
                << c.picos << " peaks in " << c.columnas << " columns, column " << i;

    EXPECT_EQ(VistaOnda::columnasGeneral(400), 200);
    EXPECT_EQ(VistaOnda::columnasGeneral(5), 2);
    EXPECT_EQ(VistaOnda::columnasGeneral(3), 1);
    EXPECT_EQ(VistaOnda::columnasGeneral(0), 1);

    // A view 3 wide draws one column: the loudest peak of the whole track.
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& d = cargarOnda(m, 0, 120, 2, [](Analisis& a) { a.picos[150] = 255; });
    VistaOnda v(reloj);
    v.ponerTipo(VistaOnda::Tipo::general);
    v.ponerDeck(&d);
    v.resize(3, 26);
    pintar(v, 1);
    ASSERT_EQ(v.colAmp().size(), 1u);
    EXPECT_EQ(v.colAmp()[0], 1.0f);
    EXPECT_EQ(v.colNivel()[0], 23);
}

TEST(VistaOndaGeneral, CacheRehechaSoloPorOtroEsquemaAnchoOPista) {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& d = cargarOnda(m, 0, 120, 20, [](Analisis& a) {
        for (size_t i = 0; i < a.picos.size(); ++i)
            a.picos[i] = uint8_t(i % 256);
        // The first column's loudest peak (index 9) holds only the lowest band.
        a.bandas[36] = 200;
        a.bandas[37] = a.bandas[38] = a.bandas[39] = 0;
    });
    VistaOnda v(reloj);
    v.ponerTipo(VistaOnda::Tipo::general);
    v.ponerDeck(&d);
    v.resize(400, 26);

    pintar(v, 2);
    EXPECT_EQ(v.construccionesGeneral(), 1);
    EXPECT_EQ(v.claveGeneral(), 2000 * 31 + 200 * 7 + 1);
    ASSERT_EQ(v.colAmp().size(), 200u);
    EXPECT_EQ(v.colAmp()[0], 9 / 255.0f); // peaks 0 … 9
    EXPECT_EQ(v.colNivel()[0], coloresOnda::indiceNivel(9 / 255.0f));

    // What moves every frame does not rebuild it.
    d.buscar(7);
    d.ponerLoop(7, 4);
    d.ponerCue(3);
    pintar(v, 1);
    pintar(v, 2);
    EXPECT_EQ(v.construccionesGeneral(), 1);

    ponerEsquema(m.motor(), ColorOnda::frecuencia);
    pintar(v, 2);
    EXPECT_EQ(v.construccionesGeneral(), 2);
    EXPECT_EQ(v.claveGeneral(), 2000 * 31 + 200 * 7);
    EXPECT_EQ(v.colRGB()[0], QColor::fromRgbF(1, 0.18f, 0.15f));
    pintar(v, 2);
    EXPECT_EQ(v.construccionesGeneral(), 2);
    ponerEsquema(m.motor(), ColorOnda::nivel);
    pintar(v, 2);
    EXPECT_EQ(v.construccionesGeneral(), 3);

    v.resize(300, 26);
    pintar(v, 2);
    EXPECT_EQ(v.construccionesGeneral(), 4);
    EXPECT_EQ(v.colAmp().size(), 150u);

    // Another track of the very same length gives the same key, but is another track.
    d.expulsar();
    pintar(v, 2);
    cargarOnda(m, 0, 120, 20);
    pintar(v, 2);
    EXPECT_EQ(v.construccionesGeneral(), 5);
    EXPECT_EQ(v.colAmp()[0], 128 / 255.0f);
}

// Probes of one frame: bars played and to come, the loop band, cue, hot cue, playhead and
// badge, at pixel ratios 1 and 2.
TEST(VistaOndaGeneral, DibujaBarrasLoopCuesCabezalYDistintivo) {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& d = cargarOnda(m, 1, 120, 20, [](Analisis& a) { a.picos.assign(a.picos.size(), 204); });
    d.buscar(3);
    d.ponerLoop(2, 4); // 2 … 4 s
    d.ponerCue(16);
    Deck::Cues cues{};
    cues[0] = PuntoCue{5, "", 3};
    d.ponerCues(cues);
    VistaOnda v(reloj);
    v.ponerTipo(VistaOnda::Tipo::general);
    v.ponerDeck(&d);
    v.ponerNumero("2");
    v.resize(400, 26); // 200 columns, 10 peaks each; the playhead at 60

    const QColor barra = coloresOnda::paletaNivel()[size_t(coloresOnda::indiceNivel(0.8f))];
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(v, dpr);
        // Bars 1.4 wide every 2, half-height 0.8 × 13; the gaps between them show what lies
        // below.
        EXPECT_TRUE(cerca(en(img, 20.5, 13), sobre(fondoOnda, barra, 0.35))) << dpr; // played
        EXPECT_TRUE(cerca(en(img, 300.5, 13), barra)) << dpr;
        EXPECT_TRUE(cerca(en(img, 300.5, 2), fondoOnda)) << dpr; // above the bar
        EXPECT_TRUE(cerca(en(img, 301.75, 13), fondoOnda)) << dpr;
        EXPECT_TRUE(cerca(en(img, 71.75, 13), sobre(fondoOnda, Color::rgb(0.2, 0.9, 0.3), 0.25)))
            << dpr;
        EXPECT_TRUE(cerca(en(img, 319.5, 20), Color::naranja)) << dpr;
        EXPECT_TRUE(cerca(en(img, 99.5, 3), Color::cue(3))) << dpr; // a tick at the top
        EXPECT_TRUE(cerca(en(img, 99.5, 9), fondoOnda)) << dpr;
        EXPECT_TRUE(cerca(en(img, 59.5, 13), Color::blanco)) << dpr;
        int deDeck = 0;
        for (qreal y = 2; y < 14; y += 0.5)
            for (qreal x = 4; x < 12; x += 0.5)
                deDeck += cerca(en(img, x, y), Color::deckB, 24);
        EXPECT_GT(deDeck, 4) << dpr;
        guardar(img, "general-marcas", "ondas");
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
