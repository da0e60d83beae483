#include "ui/controls/VumetroPlato.h"
#include "Lienzo.h"
#include "decks/soportePlatos.h"
#include "ui/controls/RelojPantalla.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(VumetroPlato, EncendidoAlNivelDelPlatoQueSuenaYApagadoSinPlato) {
    RelojPantalla reloj;
    std::optional<MotorPrueba> m(std::in_place);
    Deck& deck = cargarConTempo(*m, 0, 120, 5);
    VumetroPlato v(deck, reloj);
    v.resize(40, 120);
    EXPECT_EQ(v.width(), VumetroPlato::ancho);

    for (qreal dpr : {1.0, 2.0})
        vumetroEncendido(pintar(v, dpr), 0); // loaded, paused: silent

    deck.reproducir();
    m->paso(10);
    const int n = VistaVumetro::encendidos(deck.reloj().nivel);
    ASSERT_GT(n, 12); // a half-scale sine, about −8 dB after the channel strip
    ASSERT_LT(n, VistaVumetro::segmentos);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(v, dpr);
        guardar(img, "vumetro-plato");
        vumetroEncendido(img, n);
    }

    m.reset(); // the engine and its decks are freed while the meter lives
    for (qreal dpr : {1.0, 2.0})
        vumetroEncendido(pintar(v, dpr), 0);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
