/*
 * Checks that the master meter view lights as many segments as the running engine's master level
 * calls for, at both pixel ratios, and none without an engine.
 */
#include "ui/mixer/VumetroMaestro.h"
#include "decks/Medidor.h"
#include "decks/soportePlatos.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/RelojPantalla.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(VumetroMaestro, LeeElMedidorDelMotorEnMarchaYCeroSinEl) {
    RelojPantalla reloj;
    VumetroMaestro sinMotor(nullptr, reloj);
    sinMotor.resize(6, 120);

    std::optional<MotorPrueba> m(std::in_place);
    VumetroMaestro v; // the meter of Motor::actual()
    v.resize(6, 120);
    cargarConTempo(*m, 0, 120, 5).reproducir();
    m->paso(10);
    const int n = VistaVumetro::encendidos((*m)->medidor().maestro());
    // Strictly between 12 and the full count, so that neither a dark meter nor a full one could
    // pass the comparison below.
    ASSERT_GT(n, 12);
    ASSERT_LT(n, VistaVumetro::segmentos);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(v, dpr);
        guardar(img, "vumetro-maestro");
        vumetroEncendido(img, n);
        vumetroEncendido(pintar(sinMotor, dpr), 0);
    }

    // The view outlives the engine: v still exists here and must paint zero segments.
    m.reset();
    for (qreal dpr : {1.0, 2.0})
        vumetroEncendido(pintar(v, dpr), 0);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
