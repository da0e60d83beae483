/*
 * Checks what a deck's tick brings over from the realtime side: position, end of track, level,
 * loop, slicer window and play history. The cases advance a simulated engine by steps or seconds,
 * then compare the deck's getters, its reloj copy and the library with worked values. Realtime
 * state is reached through its candado, and a loop set there is read from the deck after a step.
 */
#include "decks/Deck.h"

#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "soporte/ContadorRT.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Avisos;
using pruebas::MotorPrueba;
using pruebas::pistaSeno;

int entradasHistorial(MotorPrueba& m) {
    const auto& s = m->biblioteca().sesiones();
    return s.empty() ? 0 : int(s.front().entradas.size());
}

TEST(DeckTick, UnDeckEnPausaNoPublicaNada) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 10);
    d.buscar(3);
    m.paso();
    Avisos avisos(d);
    m.paso(30);
    EXPECT_EQ(avisos.n, 0);
    EXPECT_EQ(d.posicion(), 3);
    EXPECT_EQ(d.reloj().posicion, 3);
}

TEST(DeckTick, SigueAlReproductorHastaElFinal) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 3);
    d.buscar(2);
    d.reproducir();
    // Restarted after loading and starting, so the zero at the end covers the playing steps and
    // the end of the track.
    pruebas::reiniciarConteoRT();
    m.segundos(0.5);
    EXPECT_NEAR(d.posicion(), 2.5, 1e-3);
    EXPECT_EQ(d.reloj().posicion, d.posicion());
    EXPECT_GT(d.nivel(), 0.3f);
    EXPECT_EQ(d.reloj().nivel, d.nivel());
    m.segundos(0.6);
    EXPECT_FALSE(d.tocando()) << "the track ended";
    EXPECT_FALSE(d.rt().candado.con([&] { return d.rt().eventoFin; }))
        << "the end was taken, so it is reported once";
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
}

TEST(DeckTick, NivelConCaida) {
    MotorPrueba m;
    Deck& d = m->deck(1);
    const auto conPico = [&](float p) {
        d.rt().candado.con([&] { d.rt().pico = p; });
        d.tick(1.0 / 60);
    };
    conPico(0.8f);
    EXPECT_FLOAT_EQ(d.nivel(), 0.8f);
    // Without a new peak a tick keeps 0.85 of the level: 0.8 falls to 0.68, then to 0.578. A
    // higher peak replaces it at once.
    conPico(0);
    EXPECT_FLOAT_EQ(d.nivel(), 0.68f);
    conPico(0);
    EXPECT_FLOAT_EQ(d.nivel(), 0.578f);
    conPico(0.9f);
    EXPECT_FLOAT_EQ(d.nivel(), 0.9f);
    // Sixty decays from 0.9 would still leave about 0.00005, so the exact 0 below needs a cutoff
    // and not just the multiplication.
    for (int i = 0; i < 60; ++i)
        conPico(0);
    EXPECT_EQ(d.nivel(), 0) << "a silent deck comes to rest at 0";
    EXPECT_EQ(d.reloj().nivel, 0);
}

TEST(DeckTick, ElLoopDelReproductor) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 10);
    DeckRT& rt = d.rt();
    rt.candado.con([&] { rt.ponerLoop(1 * rt.sr, 3 * rt.sr); });
    m.paso();
    EXPECT_TRUE(d.loopActivo());
    EXPECT_EQ(d.loopIni(), 1);
    EXPECT_EQ(d.loopFin(), 3);
    rt.candado.con([&] { rt.quitarLoop(); });
    m.paso();
    EXPECT_FALSE(d.loopActivo());
}

TEST(DeckTick, VentanaDelSlicer) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 20);
    d.buscar(3.5);
    d.ponerSlicer(true);
    EXPECT_EQ(d.slicerInicio(), 0);
    d.reproducir();
    m.segundos(0.6); // past the 8-beat window's end at 4 s
    EXPECT_NEAR(d.slicerInicio(), 4, 1e-9);
    d.buscar(1);
    m.paso();
    EXPECT_NEAR(d.slicerInicio(), 0, 1e-9) << "a seek before the window moves it back";

    d.ponerSliceActivo(2);
    // 9 s lies beyond the window from 0 to 4 s, so without the held slice this seek would move it.
    d.buscar(9);
    m.paso();
    EXPECT_EQ(d.slicerInicio(), 0) << "a held slice keeps the window";
    d.ponerSliceActivo(std::nullopt);
    d.ponerSlicerLoop(true);
    m.paso();
    EXPECT_EQ(d.slicerInicio(), 0) << "a looping slicer keeps the window";
}

TEST(DeckTick, HistorialTrasTreintaSegundosOidos) {
    const Pista p = pistaSeno("historial", 40);
    MotorPrueba::Opciones o;
    o.pistas = {p};
    MotorPrueba m(o);
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 40, p);
    d.reproducir();
    // These 25 s count, while the pause and the 10 s at volume 0.02 add nothing. With the fader
    // up, 4.5 s make 29.5 and the next 1.1 s make 30.6, which crosses thirty; neither the pause
    // nor the seek resets the sum.
    m.segundos(25);
    d.pausar(false);
    m.segundos(5);
    d.ponerVolumen(0.02);
    d.reproducir();
    m.segundos(10);
    EXPECT_EQ(entradasHistorial(m), 0) << "a closed fader is not heard";
    d.ponerVolumen(0.85);
    d.buscar(5);
    m.segundos(4.5);
    EXPECT_EQ(entradasHistorial(m), 0);
    m.segundos(1.1);
    ASSERT_EQ(entradasHistorial(m), 1);
    EXPECT_EQ(m->biblioteca().sesiones().front().entradas[0].pista, p.id);
    EXPECT_EQ(m->biblioteca().sesiones().front().entradas[0].plato, 0);
    d.buscar(0);
    m.segundos(31);
    EXPECT_EQ(entradasHistorial(m), 1) << "once per load";
}

} // namespace
} // namespace tarvela
