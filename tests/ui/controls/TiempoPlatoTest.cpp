#include "ui/controls/TiempoPlato.h"
#include "Lienzo.h"
#include "decks/soportePlatos.h"
#include "ui/controls/RelojPantalla.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(TiempoPlato, MuestraLaPosicionOidaYLoQueFaltaYNadaSinPlato) {
    RelojPantalla reloj;
    std::optional<MotorPrueba> m(std::in_place);
    Deck& deck = cargarConTempo(*m, 0, 120, 20);
    deck.buscar(12.5);
    TiempoPlato v(deck, reloj);
    Deck& sinPista = (*m)->deck(1);
    TiempoPlato vacio(sinPista, reloj);
    v.resize(v.sizeHint());
    vacio.resize(v.sizeHint());
    // What the readouts must look like: the plain view given the expected reading.
    VistaTiempo referencia([] { return LecturaTiempo{12.5, 20}; }, reloj);
    VistaTiempo ceros([] { return LecturaTiempo{0, 0}; }, reloj);
    referencia.resize(v.sizeHint());
    ceros.resize(v.sizeHint());
    VistaTiempo nada([] { return std::nullopt; }, reloj);
    nada.resize(v.sizeHint());

    EXPECT_EQ(VistaTiempo::texto(*TiempoPlato::tiempoDe(deck)()), "0:12.5  -0:07");
    EXPECT_EQ(VistaTiempo::texto(*TiempoPlato::tiempoDe(sinPista)()), "0:00.0  -0:00");
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(v, dpr);
        guardar(img, "tiempo-plato");
        EXPECT_NE(img, pintar(nada, dpr));
        EXPECT_EQ(img, pintar(referencia, dpr));
        EXPECT_EQ(pintar(vacio, dpr), pintar(ceros, dpr));
    }

    // Playing, it reads the position heard as the engine's tick leaves it in the deck's
    // clock, not the player's (whose lock the sound's thread takes).
    deck.reproducir();
    m->segundos(1);
    m->reloj->avanzar(0.05);
    EXPECT_NEAR(deck.reloj().posicion, 13.5, 0.05);
    EXPECT_GT(deck.posicionAhora(), deck.reloj().posicion + 0.04);
    EXPECT_EQ(TiempoPlato::tiempoDe(deck)()->posicion, deck.reloj().posicion);

    const VistaTiempo::Lectura leer = TiempoPlato::tiempoDe(deck);
    m.reset(); // the engine and its decks are freed while the readouts live
    EXPECT_FALSE(leer());
    for (qreal dpr : {1.0, 2.0})
        EXPECT_EQ(pintar(v, dpr), pintar(nada, dpr));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
