// The whole sound chain with no sound card: a playing deck through the mixer, out of the
// silent output, recorded to a WAV file that is read back.

#include "audio/DeckRT.h"
#include "audio/Dispositivos.h"
#include "audio/Grabadora.h"
#include "audio/MezcladorRT.h"
#include "audio/SalidaAudio.h"
#include "soporte/AudioPrueba.h"
#include "soporte/Espectro.h"
#include "soporte/FuentePrueba.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(CadenaAudio, UnPlatoSuenaPorLaSalidaSilenciosaYSeGraba) {
    auto deck = std::make_shared<DeckRT>(1);
    deck->cargar(pruebas::fuenteSeno("cadena", 44100 * 20, 440.0, 0.5));
    MezcladorRT mezclador({deck});
    SalidaAudio salida(mezclador);
    Grabadora grabadora(mezclador.anilloGrabacion);

    salida.iniciar(Dispositivos::idSinSalida);
    ASSERT_TRUE(salida.sinSalida());
    const auto archivo = pruebas::carpetaTemporal("cadena") / "Mezcla.wav";
    grabadora.empezar(archivo, Grabadora::Formato::wav);
    mezclador.grabando = true;
    deck->candado.con([&] { deck->reproducir(); });

    ASSERT_TRUE(pruebas::girarHasta(
        [&] { return deck->candado.con([&] { return deck->pos; }) > 44100 * 0.6; }));
    mezclador.grabando = false;
    grabadora.terminar();
    salida.detener();

    const pruebas::MedioLeido m = pruebas::leerMedio(archivo);
    EXPECT_EQ(m.codec, "pcm_s24le");
    ASSERT_GT(m.l.size(), 22050u);
    // Skip the start, where the deck is still ramping up.
    const std::size_t desde = m.l.size() - 16384;
    EXPECT_NEAR(pruebas::frecuenciaDominante(m.l.data() + desde, 16384, 44100), 440.0, 3.0);
    const float pico = *std::max_element(m.l.begin() + desde, m.l.end());
    EXPECT_GT(pico, 0.1f);
    EXPECT_LE(pico, 1.0f);
}

} // namespace
} // namespace tarvela
