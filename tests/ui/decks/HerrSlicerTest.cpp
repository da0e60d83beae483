/*
 * Checks the slicer tool against its deck: a pressed pad turns the slicer on and holds its slice
 * until released, while the buttons switch the slicer, its window and its loop. Presses and
 * releases are sent separately, so the deck can be read, or changed, while a pad is down.
 */
#include "ui/decks/HerrSlicer.h"

#include "soporteHerramientas.h"
#include "ui/controls/BotonMantener.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

using Slicer = Herramienta<HerrSlicer>;

// Indices for boton(). The slices have their own accessor and count from 0, so slice(7) reads 8.
enum { slicer, cuatro, ocho, loop };

TEST(HerrSlicer, UnaPrimeraPresionEnciendeElSlicerYSoltarLoDejaEncendido) {
    Slicer f;
    HerrSlicer& v = f.vista;
    EXPECT_FALSE(v.boton(slicer).iluminado());
    EXPECT_TRUE(v.boton(ocho).iluminado());
    EXPECT_FALSE(v.boton(cuatro).iluminado());
    EXPECT_EQ(v.slice(7).texto(), u"8"_s);

    f.deck.buscar(4.2);
    presionar(v.slice(2), {5, 5});
    EXPECT_TRUE(f.deck.slicer());
    EXPECT_TRUE(v.boton(slicer).iluminado());
    EXPECT_EQ(f.deck.sliceActivo(), 2);
    EXPECT_TRUE(v.slice(2).iluminado());
    EXPECT_FALSE(v.slice(3).iluminado());
    EXPECT_TRUE(f.deck.tocando());
    // x = 300 is far from the press at 5: letting go must end the slice even after the pointer was
    // dragged away.
    soltar(v.slice(2), {300, 5});
    EXPECT_EQ(f.deck.sliceActivo(), std::nullopt);
    EXPECT_FALSE(v.slice(2).iluminado());
    EXPECT_TRUE(f.deck.slicer());

    // "4 beats" lights only on 4 and places the window again; "LOOP" toggles in place.
    pulsar(v.boton(cuatro));
    EXPECT_EQ(f.deck.slicerBeats(), 4);
    EXPECT_TRUE(v.boton(cuatro).iluminado());
    EXPECT_FALSE(v.boton(ocho).iluminado());
    pulsar(v.boton(loop));
    EXPECT_TRUE(f.deck.slicerLoop());
    EXPECT_TRUE(v.boton(loop).iluminado());
    pulsar(v.boton(slicer));
    EXPECT_FALSE(f.deck.slicer());
}

TEST(HerrSlicer, EnUnPlatoVacioUnPadSoloEnciendeElSlicer) {
    Slicer f(false);
    // The press still switches the slicer on, but with no track it starts neither a slice nor
    // playback.
    presionar(f.vista.slice(0), {5, 5});
    EXPECT_TRUE(f.deck.slicer());
    EXPECT_EQ(f.deck.sliceActivo(), std::nullopt);
    EXPECT_FALSE(f.deck.tocando());
    soltar(f.vista.slice(0), {5, 5});
    EXPECT_TRUE(f.deck.slicer());
}

TEST(HerrSlicer, ElPadDeUnSlicerApagadoMientrasSeSostieneNoLoVuelveAEncender) {
    Slicer f;
    presionar(f.vista.slice(1), {5, 5});
    f.deck.ponerSlicer(false); // a key, say, while the pad is held
    soltar(f.vista.slice(1), {5, 5});
    EXPECT_FALSE(f.deck.slicer());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
