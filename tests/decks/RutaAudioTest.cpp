/*
 * Checks that settings made on the Motor reach the audio side: the mixer, the opened devices and
 * the decks. Each test builds a MotorPrueba, changes something through the engine's setters, and
 * compares the engine's own view with the real-time fields, read inside candado.con, or with the
 * openings that the test provider recorded. The microphone, the master effect slots, the pitch
 * range and a change of output device are covered in turn.
 */
#include "audio/MezcladorRT.h"
#include "audio/SalidaAudio.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "fx/CatalogoFX.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

// Counts the input openings recorded so far, not the inputs open now: reopening the microphone for
// another device takes the count from 1 to 2.
int entradasAbiertas(const pruebas::ProveedorPrueba& a) {
    int n = 0;
    for (const auto& x : a.aperturas)
        if (!x.salida) ++n;
    return n;
}

TEST(RutaAudio, Microfono) {
    MotorPrueba m;
    MezcladorRT& mx = m->mezclador();
    m->ponerMicVolumen(0.5);
    m->ponerMicEco(0.3);
    m->ponerMicEcoTiempo(0.2);
    m->ponerMicPitch(-3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Non-finite values are ignored, so the volume stays at 0.5 and the pitch at -3 from the calls
    // above.
    m->ponerMicVolumen(nan);
    m->ponerMicPitch(std::numeric_limits<double>::infinity());
    mx.candado.con([&] {
        EXPECT_FLOAT_EQ(mx.micVolumen, 0.5f);
        EXPECT_FLOAT_EQ(mx.micEco, 0.3f);
        EXPECT_EQ(mx.micEcoTiempo, 0.2);
        EXPECT_EQ(mx.micPitch.load(), -3);
        EXPECT_FALSE(mx.micActivo);
    });
    EXPECT_EQ(m->micVolumen(), 0.5);

    // A new input device while the microphone is off: nothing opens.
    Preferencias p = m->prefs();
    p.dispositivoMic = "Prueba: Micrófono";
    m->ponerPrefs(p);
    EXPECT_EQ(entradasAbiertas(m.audio), 0);

    m->ponerMicActivo(true);
    EXPECT_TRUE(m->salida().hayMicrofono());
    EXPECT_EQ(entradasAbiertas(m.audio), 1);
    // The device chosen while the microphone was off is applied now: "Prueba: Micrófono" is the
    // test provider's index 2.
    EXPECT_EQ(m.audio.aperturas.back().indice, 2);
    mx.candado.con([&] { EXPECT_TRUE(mx.micActivo); });
    m->ponerMicActivo(true);
    EXPECT_EQ(entradasAbiertas(m.audio), 1) << "only a change applies it";

    // While on, a new device reopens the input.
    p.dispositivoMic = "";
    m->ponerPrefs(p);
    EXPECT_EQ(entradasAbiertas(m.audio), 2);

    m->ponerMicActivo(false);
    EXPECT_FALSE(m->salida().hayMicrofono());
    mx.candado.con([&] { EXPECT_FALSE(mx.micActivo); });
}

TEST(RutaAudio, EfectosMaestros) {
    MotorPrueba m;
    MezcladorRT& mx = m->mezclador();
    const auto enMezclador = [&](size_t i) {
        return mx.candado.con([&] { return mx.fxMaster[i].get(); });
    };
    const auto nombre = [](const char* n) { return std::optional<QString>(QString(n)); };
    const auto delCatalogo = [](size_t i) {
        const std::string_view n = CatalogoFX::todos()[i].nombre();
        return QString::fromUtf8(n.data(), qsizetype(n.size()));
    };
    const QString eco = delCatalogo(0);
    const QString otro = delCatalogo(1);

    auto ranuras = m->fxMaster();
    ranuras[0].nombre = eco;
    ranuras[0].activo = true;
    m->ponerFxMaster(ranuras);
    EfectoAudio* primero = m->instanciasMaster()[0].get();
    ASSERT_TRUE(primero);
    EXPECT_EQ(enMezclador(0), primero);
    EXPECT_EQ(enMezclador(1), nullptr);
    EXPECT_TRUE(primero->activo());

    ranuras[0].mezcla = 0.25;
    ranuras[0].parametro = 0.75;
    m->ponerFxMaster(ranuras);
    EXPECT_EQ(m->instanciasMaster()[0].get(), primero) << "same effect, new settings";
    EXPECT_FLOAT_EQ(primero->mezcla(), 0.25f);
    EXPECT_FLOAT_EQ(primero->parametro(), 0.75f);

    // Changing the name replaces the instance, so primero must not be used from here on. The
    // return to eco is checked by name and not by address, because a new object may land in the
    // memory of the old one.
    ranuras[0].nombre = otro;
    m->ponerFxMaster(ranuras);
    ranuras[0].nombre = eco;
    m->ponerFxMaster(ranuras);
    ASSERT_TRUE(m->instanciasMaster()[0]);
    EXPECT_EQ(enMezclador(0), m->instanciasMaster()[0].get());
    EXPECT_EQ(m->instanciasMaster()[0]->nombre(), eco.toStdString()) << "a fresh effect";

    ranuras[1].nombre = nombre("No existe");
    ranuras[0].nombre.reset();
    m->ponerFxMaster(ranuras);
    EXPECT_EQ(m->instanciasMaster()[0], nullptr);
    EXPECT_EQ(m->instanciasMaster()[1], nullptr);
    EXPECT_EQ(enMezclador(0), nullptr);
    EXPECT_EQ(m->fxMaster()[1].nombre, nombre("No existe")) << "the slot keeps its record";
}

TEST(RutaAudio, RangoDePitchYCambioDeSalida) {
    MotorPrueba m;
    // Sync has to be on before the range changes: ponerPrefs then leaves this deck at 0.08 while
    // decks 0 and 3 go to 0.16.
    m->deck(1).ponerSync(true);
    Preferencias p = m->prefs();
    p.rangoPitch = 0.16;
    m->ponerPrefs(p);
    EXPECT_EQ(m->deck(0).rango(), 0.16);
    EXPECT_EQ(m->deck(1).rango(), 0.08) << "a deck in sync keeps its range";
    EXPECT_EQ(m->deck(3).rango(), 0.16);

    // A new output device stops the playing decks without a brake.
    p.tiempoFrenado = 2;
    // Stores the 2 s brake in a call of its own, so that it is in force when the device changes.
    // The test advances no time between that change and the checks, so a stop spread over 2 s
    // would not have finished.
    m->ponerPrefs(p);
    pruebas::cargarConTempo(m, 0, 120).reproducir();
    pruebas::cargarConTempo(m, 1, 120).reproducir();
    p.dispositivoSalida = "Prueba: Auriculares";
    m->ponerPrefs(p);
    for (int i : {0, 1}) {
        EXPECT_FALSE(m->deck(i).tocando());
        EXPECT_FALSE(m->deck(i).rt().candado.con([&] { return m->deck(i).rt().tocando; }));
    }
    EXPECT_EQ(m.audio.aperturas.back().indice, 1);
}

} // namespace
} // namespace tarvela
