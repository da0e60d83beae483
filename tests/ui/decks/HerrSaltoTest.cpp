/*
 * Checks that clicks on the jump tool reach its deck, and that the tool's text, lights and moves
 * follow the deck's jump size, with a track loaded and without one.
 */
#include "ui/decks/HerrSalto.h"

#include "soporteHerramientas.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

using Salto = Herramienta<HerrSalto>;

// The sizes lit now.
std::vector<double> encendidos(const HerrSalto& v) {
    return pruebas::encendidos(HerrSalto::opciones,
                               [&](int k) -> const BotonDJ& { return v.opcion(k); });
}

TEST(HerrSalto, ElTamanoSeIluminaSoloEnUnValorExactoYSalta) {
    Salto f;
    HerrSalto& v = f.vista;
    EXPECT_EQ(v.tamano().text(), u"4"_s);
    EXPECT_EQ(encendidos(v), std::vector<double>{4});
    QStringList textos;
    for (int k = 0; k < 9; ++k)
        textos.push_back(v.opcion(k).texto());
    EXPECT_EQ(textos, (QStringList{u"1/8"_s, u"1/4"_s, u"1/2"_s, u"1"_s, u"2"_s, u"4"_s, u"8"_s,
                                   u"16"_s, u"32"_s}));

    pulsar(v.opcion(2));
    EXPECT_EQ(f.deck.saltoBeats(), 0.5);
    EXPECT_EQ(v.tamano().text(), u"1/2"_s);
    EXPECT_EQ(encendidos(v), std::vector<double>{0.5});
    // 3 is no option and 0.5 + 1e-12 misses one by a hair: the lights compare exactly, while the
    // text still reads 1/2 for the second.
    for (double s : {3.0, 0.5 + 1e-12}) {
        f.deck.ponerSaltoBeats(s);
        EXPECT_TRUE(encendidos(v).empty()) << s;
    }
    EXPECT_EQ(v.tamano().text(), u"1/2"_s);

    // Two beats move this deck 1 s, so the jumps go from 5 to 6, then back to 5 and to 4.
    f.deck.ponerSaltoBeats(2);
    f.deck.buscar(5);
    pulsar(v.adelante());
    EXPECT_DOUBLE_EQ(f.deck.posicion(), 6);
    pulsar(v.atras());
    pulsar(v.atras());
    EXPECT_DOUBLE_EQ(f.deck.posicion(), 4);
}

TEST(HerrSalto, UnPlatoVacioNoSeMueve) {
    Salto f(false);
    pulsar(f.vista.adelante());
    pulsar(f.vista.atras());
    EXPECT_EQ(f.deck.posicion(), 0);
    // The size is the deck's setting, not the track's, so it changes with nothing loaded.
    pulsar(f.vista.opcion(0));
    EXPECT_EQ(f.vista.tamano().text(), u"1/8"_s);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
