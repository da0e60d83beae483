#include "library/Deshacer.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// A value whose every change registers its own reversal, as the store's operations do.
struct Valor {
    Deshacer& d;
    int v = 0;
    void poner(int nuevo) {
        const int antes = v;
        v = nuevo;
        d.registrar([this, antes] { poner(antes); });
    }
};

TEST(Deshacer, ElManejadorRegistradoAlDeshacerEsElRehacer) {
    Deshacer d;
    Valor x{d};
    EXPECT_FALSE(d.puedeDeshacer());
    x.poner(1);
    d.ponerNombreAccion("Uno");
    x.poner(2);
    d.ponerNombreAccion("Dos");
    EXPECT_EQ(d.nombreDeshacer(), "Dos");

    d.deshacer();
    EXPECT_EQ(x.v, 1);
    EXPECT_TRUE(d.puedeRehacer());
    EXPECT_EQ(d.nombreRehacer(), "Dos");
    EXPECT_EQ(d.nombreDeshacer(), "Uno");
    d.deshacer();
    EXPECT_EQ(x.v, 0);
    EXPECT_FALSE(d.puedeDeshacer());

    d.rehacer();
    EXPECT_EQ(x.v, 1);
    d.rehacer();
    EXPECT_EQ(x.v, 2);
    EXPECT_FALSE(d.puedeRehacer());
    EXPECT_EQ(d.nombreDeshacer(), "Dos");
    d.deshacer();
    EXPECT_EQ(x.v, 1);

    // A new action forgets what could be redone.
    x.poner(7);
    EXPECT_FALSE(d.puedeRehacer());
    d.deshacer();
    EXPECT_EQ(x.v, 1);
}

TEST(Deshacer, SinRegistroAlDeshacerNoHayRehacer) {
    Deshacer d;
    int v = 5;
    d.registrar([&] { v = 0; });
    d.deshacer();
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(d.puedeDeshacer());
    EXPECT_FALSE(d.puedeRehacer());
    d.deshacer(); // nothing left: no effect
    d.rehacer();
    EXPECT_EQ(v, 0);
}

TEST(Deshacer, VariosManejadoresAlDeshacerFormanUnaAccion) {
    Deshacer d;
    std::vector<int> orden;
    Valor a{d}, b{d};
    d.registrar([&] {
        a.poner(10);
        b.poner(20);
    });
    d.ponerNombreAccion("Doble");
    d.deshacer();
    EXPECT_EQ(a.v, 10);
    EXPECT_EQ(b.v, 20);
    EXPECT_EQ(d.nombreRehacer(), "Doble");
    EXPECT_FALSE(d.puedeDeshacer());

    // Both reversals form one action; the last registered runs first.
    d.registrar([&] { orden.push_back(0); }); // forgotten: a new action clears the redo
    EXPECT_FALSE(d.puedeRehacer());
    d.limpiar();
    d.registrar([&] {
        d.registrar([&] { orden.push_back(1); });
        d.registrar([&] { orden.push_back(2); });
    });
    d.deshacer();
    d.rehacer();
    EXPECT_EQ(orden, (std::vector<int>{2, 1}));

    a.poner(1);
    b.poner(2);
    d.limpiar();
    d.registrar([&] {
        a.poner(10);
        b.poner(20);
    });
    d.deshacer();
    d.rehacer(); // b back to 2, then a back to 1: one undo action holding both
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(b.v, 2);
    d.deshacer();
    EXPECT_EQ(a.v, 10);
    EXPECT_EQ(b.v, 20);
    EXPECT_FALSE(d.puedeDeshacer());
    d.limpiar();
    EXPECT_FALSE(d.puedeRehacer());
}

} // namespace
} // namespace tarvela
