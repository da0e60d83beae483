/*
 * Checks the vinyl tool's reverse switch, its held censor button and its brake against the deck.
 * The deck's reverse setting and the direction being played are read apart, because censor changes
 * the second and leaves the first alone.
 */
#include "ui/decks/HerrVinilo.h"

#include "soporteHerramientas.h"
#include "ui/controls/BotonMantener.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

using Vinilo = Herramienta<HerrVinilo>;

enum { brake, backspin, forwardspin, reverse };

// Reads the playing direction through the lock that guards it in rt(), since reverse() tells only
// the deck's own setting.
bool reverseRT(Deck& d) {
    return d.rt().candado.con([&] { return d.rt().reverse; });
}

TEST(HerrVinilo, ReverseEsUnInterruptorYCensorLoDeja) {
    Vinilo f;
    HerrVinilo& v = f.vista;
    EXPECT_EQ(v.censor().toolTip(), u"Mantén: suena al revés; al soltar, sigue donde iba"_s);
    for (int k : {brake, backspin, forwardspin, reverse})
        EXPECT_TRUE(v.boton(k).toolTip().isEmpty());
    f.deck.buscar(10);
    f.deck.reproducir();

    pulsar(v.boton(reverse));
    EXPECT_TRUE(f.deck.reverse());
    EXPECT_TRUE(v.boton(reverse).iluminado());
    pulsar(v.boton(reverse));
    EXPECT_FALSE(f.deck.reverse());
    EXPECT_FALSE(reverseRT(f.deck));
    EXPECT_FALSE(v.boton(reverse).iluminado());

    // Held, it plays backwards; released, the deck's own direction is back, unchanged.
    for (bool atras : {false, true}) {
        // The first pass starts with reverse off; the second turns it on first, so releasing
        // censor there must leave the deck playing backwards.
        SCOPED_TRACE(atras);
        if (atras) pulsar(v.boton(reverse));
        presionar(v.censor(), {5, 5});
        EXPECT_TRUE(reverseRT(f.deck));
        EXPECT_EQ(f.deck.reverse(), atras);
        soltar(v.censor(), {500, 5});
        EXPECT_EQ(f.deck.reverse(), atras);
        EXPECT_EQ(v.boton(reverse).iluminado(), atras);
        EXPECT_EQ(reverseRT(f.deck), atras);
    }
}

TEST(HerrVinilo, BrakeEnUnPlatoEnPausaNoCambiaNada) {
    Vinilo f;
    f.deck.buscar(3);
    pulsar(f.vista.boton(brake));
    // A brake takes time to show, so a second passes before the position is read.
    f.m.segundos(1);
    EXPECT_FALSE(f.deck.tocando());
    EXPECT_DOUBLE_EQ(f.deck.posicionAhora(), 3);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
