/*
 * Exercises a deck's audio effects: three general slots, six instant effects and two transition
 * slots. Calls go through the deck, then the tests compare its own records (`fx()`,
 * `instantActivo()`, `visuales()`) with the effect objects held on the player side in `d.rt()`,
 * which are read inside `candado`. Ownership is part of what is checked: pointer equality shows an
 * object was kept, while use counts and weak pointers show that a replaced one was released. The
 * last test makes these changes between rendered steps and reads the render-thread counters.
 */
#include "decks/Deck.h"

#include "decks/Motor.h"
#include "fx/CatalogoFX.h"
#include "soporte/ContadorRT.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

// GoogleTest builds a new fixture for each test, so no slot state carries over. `enRT` and
// `transicion` copy the `shared_ptr` under the lock, and each copy is an owner: a test that keeps
// one must allow for it in any use count.
struct EfectosDeck : ::testing::Test {
    EfectosDeck() { pruebas::sinKits(m); }

    std::shared_ptr<EfectoAudio> enRT(Deck& d, size_t i) {
        return d.rt().candado.con([&] { return d.rt().fx[i]; });
    }
    std::shared_ptr<EfectoAudio> transicion(Deck& d, size_t i) {
        return d.rt().candado.con([&] { return d.rt().fxTransicion[i]; });
    }

    MotorPrueba m;
};

// Off by default, so a test that needs a running effect has to pass `true`.
SlotFX slot(const char* nombre, bool activo = false, double mezcla = 0.6, double parametro = 0.5) {
    return SlotFX{QString(nombre), activo, mezcla, parametro};
}

TEST_F(EfectosDeck, LosSeisInstantaneos) {
    Deck& d = m->deck(1);
    // The copies point to the objects the player uses, so the later `activo()` checks see changes
    // made through `d.instant` without reading `rt()` again.
    const auto instant = d.rt().candado.con([&] { return d.rt().instant; });
    const char* nombres[] = {"Absorb", "Drift", "Sway", "Crush", "Punch", "Twist"};
    ASSERT_EQ(instant.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(instant[i]);
        EXPECT_EQ(instant[i]->nombre(), nombres[i]);
        EXPECT_EQ(instant[i]->mezcla(), 1.0f);
        EXPECT_EQ(instant[i]->parametro(), 0.5f);
        EXPECT_FALSE(instant[i]->activo());
    }
    d.instant(2, true);
    d.instant(4, true);
    EXPECT_TRUE(instant[2]->activo());
    EXPECT_TRUE(instant[4]->activo());
    EXPECT_EQ(d.instantActivo(), (std::array<bool, 6>{false, false, true, false, true, false}));
    d.instant(2, false);
    EXPECT_FALSE(instant[2]->activo());
    // Created after the valid presses, so `n` covers just the two calls with an index outside 0 to
    // 5.
    pruebas::Avisos avisos(d);
    d.instant(6, true);
    d.instant(-1, true);
    EXPECT_EQ(avisos.n, 0);
    EXPECT_EQ(d.instantActivo(), (std::array<bool, 6>{false, false, false, false, true, false}));
}

TEST_F(EfectosDeck, UnObjetoNuevoSoloAlCambiarDeNombre) {
    Deck& d = m->deck(0);
    d.ponerSlotFX(0, slot("Echo", true, 0.3, 0.7));
    d.ponerSlotFX(2, slot("Flanger"));
    const auto eco = enRT(d, 0);
    const auto flanger = enRT(d, 2);
    ASSERT_TRUE(eco);
    ASSERT_TRUE(flanger);
    EXPECT_EQ(eco->nombre(), "Echo");
    EXPECT_TRUE(eco->activo());
    EXPECT_EQ(eco->mezcla(), 0.3f);
    EXPECT_EQ(eco->parametro(), 0.7f);
    EXPECT_FALSE(enRT(d, 1));

    // Only the mix of slot 2 changes: no new object, but every slot's settings are sent.
    d.rt().candado.con([&] { eco->ponerMezcla(0.9f); });
    Deck::SlotsFX f = d.fx();
    f[2].mezcla = 0.2;
    d.ponerFx(f);
    EXPECT_EQ(enRT(d, 0), eco);
    EXPECT_EQ(enRT(d, 2), flanger);
    // The 0.9 was written straight to the object, behind the deck's record. Getting 0.3 back
    // proves that slot 0 was sent again although only slot 2 differed.
    EXPECT_EQ(eco->mezcla(), 0.3f);
    EXPECT_EQ(flanger->mezcla(), 0.2f);
    d.ponerFx(d.fx());
    EXPECT_EQ(enRT(d, 0), eco) << "the same name keeps the object";

    // Another name: a fresh object, and the old one is gone once the call returns.
    const std::weak_ptr<EfectoAudio> viejo = eco;
    // `eco` still owns the old object, so its address cannot be reused and a different pointer
    // really means a new object.
    const EfectoAudio* crudo = eco.get();
    d.ponerSlotFX(0, slot("Echo AV", true));
    EXPECT_NE(enRT(d, 0).get(), crudo);
    // Emptying a slot removes the object from the player and keeps the record's settings.
    d.ponerSlotFX(2, SlotFX{std::nullopt, true, 0.2, 0.5});
    EXPECT_FALSE(enRT(d, 2));
    EXPECT_TRUE(d.fx()[2].activo);
    // A name the catalogue lacks makes no object and sends nothing.
    d.ponerSlotFX(1, slot("Nada", true));
    EXPECT_FALSE(enRT(d, 1));
    // Indices 3 and -1 lie just outside the three slots and must leave the records as they are.
    const Deck::SlotsFX antes = d.fx();
    d.ponerSlotFX(3, slot("Echo"));
    d.ponerSlotFX(-1, slot("Echo"));
    EXPECT_EQ(d.fx(), antes);

    // What left the player was released here, on the main thread: nobody else held it.
    EXPECT_EQ(flanger.use_count(), 1);
    // A `weak_ptr` does not count as an owner, so the one left is `eco`; a count of 2 would mean
    // the old effect was still held elsewhere.
    EXPECT_EQ(viejo.use_count(), 1) << "only the test's copy";
}

TEST_F(EfectosDeck, PadXYDeEfecto) {
    Deck& d = m->deck(0);
    // On an empty slot 0 the pad puts in an Echo; x becomes the parameter and y the mix.
    d.padFX(0.3, 0.8, true);
    EXPECT_EQ(d.fx()[0], (SlotFX{QString("Echo"), true, 0.8, 0.3}));
    const auto eco = enRT(d, 0);
    ASSERT_TRUE(eco);
    EXPECT_TRUE(eco->activo());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row is x, y, expected parameter, expected mix. Values are clamped to 0..1, so (-0.3,
    // 1.4) gives (0, 1), and NaN becomes 0.
    const std::tuple<double, double, double, double> casos[] = {
        {-0.3, 1.4, 0, 1}, {0.5, 0.5, 0.5, 0.5}, {nan, nan, 0, 0}, {2, -1, 1, 0}};
    for (const auto& [x, y, parametro, mezcla] : casos) {
        d.padFX(x, y, true);
        EXPECT_EQ(d.fx()[0].parametro, parametro) << x;
        EXPECT_EQ(d.fx()[0].mezcla, mezcla) << y;
        EXPECT_EQ(eco->mezcla(), float(mezcla));
    }
    EXPECT_EQ(enRT(d, 0), eco) << "the same echo throughout";
    // Releasing the pad only switches the effect off; name and object stay for the next touch.
    d.padFX(0.5, 0.5, false);
    EXPECT_FALSE(eco->activo());
    EXPECT_EQ(enRT(d, 0), eco);
    EXPECT_EQ(d.fx()[0].nombre, QString("Echo"));

    // A slot that holds another effect keeps it.
    d.ponerSlotFX(0, slot("Gate"));
    d.padFX(0.1, 0.2, true);
    EXPECT_EQ(enRT(d, 0)->nombre(), "Gate");
}

TEST_F(EfectosDeck, EfectoVisualDeLasRanuras) {
    struct Caso {
        const char* nombre;
        Deck::SlotsFX fx;
        std::optional<EfectoVisual> efecto;
    };
    // The first slot that is both on and names a known visual effect wins. In the second case Echo
    // AV is off, so Crush AV is chosen ahead of Strobe AV; in the last, ending in "AV" is not
    // enough.
    const Caso casos[] = {
        {"ninguno", {}, std::nullopt},
        {"el primero encendido",
         {slot("Echo AV"), slot("Crush AV", true), slot("Strobe AV", true)},
         EfectoVisual::crushAV},
        {"el primero de varios",
         {slot("Echo AV", true), slot("Crush AV", true), SlotFX{}},
         EfectoVisual::echoAV},
        {"sin AV",
         {slot("Echo", true), slot("Reverb", true), slot("Magnet AV", true)},
         EfectoVisual::magnetAV},
        {"un nombre que no es",
         {slot("Falso AV", true), slot("Echo", true), SlotFX{}},
         std::nullopt},
    };
    Deck& d = m->deck(0);
    for (const Caso& c : casos) {
        d.ponerFx(c.fx);
        EXPECT_EQ(d.efectoAV(), c.efecto) << c.nombre;
    }
}

TEST_F(EfectosDeck, LaCargaApagaLasRanurasYConservaSusObjetos) {
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 10);
    d.ponerFx({slot("Echo", true, 0.3), slot("Phaser", true), SlotFX{}});
    d.ponerVisuales({SlotVisual{EfectoVisual::invert, true, 0.4, 0.2}, SlotVisual{}});
    const auto eco = enRT(d, 0);
    pruebas::cargarConTempo(m, 0, 120, 10);
    // Comparing the whole record shows that the load cleared `activo` and left name, mix and
    // parameter alone.
    EXPECT_EQ(d.fx()[0], slot("Echo", false, 0.3));
    EXPECT_FALSE(d.fx()[1].activo);
    EXPECT_EQ(enRT(d, 0), eco);
    EXPECT_FALSE(eco->activo());
    EXPECT_EQ(eco->mezcla(), 0.3f);
    EXPECT_EQ(d.visuales()[0], (SlotVisual{EfectoVisual::invert, false, 0.4, 0.2}));
}

TEST_F(EfectosDeck, RanurasDeTransicion) {
    Deck& d = m->deck(0);
    // An unknown name and an index past the two slots both return false, and slot 0 is still empty
    // afterwards.
    EXPECT_FALSE(d.ponerEfectoTransicion(0, "Nada", 0.5));
    EXPECT_FALSE(d.ponerEfectoTransicion(2, "Riser", 0.5));
    EXPECT_FALSE(transicion(d, 0));
    // The effect starts switched on with mix 0, and 0.25 goes to its parameter; the mix is raised
    // later by `ajustarEfectoTransicion`.
    ASSERT_TRUE(d.ponerEfectoTransicion(0, "Riser", 0.25));
    const auto riser = transicion(d, 0);
    ASSERT_TRUE(riser);
    EXPECT_EQ(riser->nombre(), "Riser");
    EXPECT_EQ(riser->mezcla(), 0);
    EXPECT_EQ(riser->parametro(), 0.25f);
    EXPECT_TRUE(riser->activo());
    d.ajustarEfectoTransicion(0, 0.7, true);
    EXPECT_EQ(riser->mezcla(), 0.7f);
    d.ajustarEfectoTransicion(1, 0.7, true); // empty: left alone
    EXPECT_FALSE(transicion(d, 1));
    d.ponerEfectoTransicion(1, "Waves", 0.5);
    d.apagarEfectosTransicion();
    EXPECT_FALSE(riser->activo());
    EXPECT_FALSE(transicion(d, 1)->activo());
    EXPECT_EQ(transicion(d, 0), riser) << "switched off, kept";

    // A replaced or emptied slot's effect is released here.
    const std::weak_ptr<EfectoAudio> olas = transicion(d, 1);
    d.ponerEfectoTransicion(1, "Riser", 0.5);
    // The `shared_ptr` that `olas` was made from was a temporary, so the slot was the last owner
    // and replacing its effect destroys it at once.
    EXPECT_TRUE(olas.expired());
    d.vaciarEfectosTransicion();
    EXPECT_FALSE(transicion(d, 0));
    EXPECT_FALSE(transicion(d, 1));
    EXPECT_EQ(riser.use_count(), 1);
}

// Every effect of the catalogue swapped into the slots while the deck plays: the render
// thread allocates nothing, and what leaves the player is freed on the main thread.
TEST_F(EfectosDeck, CambiarEfectosMientrasSuenaNoAsignaEnElRender) {
    Deck& d = pruebas::cargarConTempo(m, 0, 120, 30);
    d.reproducir();
    m.paso();
    // Reset after the first step, so allocations made while loading and starting are not counted.
    pruebas::reiniciarConteoRT();
    int i = 0;
    for (const TipoFX& t : CatalogoFX::todos()) {
        // Slots are filled in turn, 0, 1, 2, 0 and so on. In the first three rounds `antes` is
        // empty and counts as expired; from the fourth on it checks that the previous effect was
        // freed before the next render.
        const auto k = size_t(i % 3);
        const std::weak_ptr<EfectoAudio> antes = enRT(d, k);
        d.ponerSlotFX(int(k),
                      SlotFX{QString::fromUtf8(t.nombre().data(), qsizetype(t.nombre().size())),
                             true, 0.8, 0.5});
        EXPECT_TRUE(antes.expired()) << t.nombre();
        // Pad and state share parity: i = 2 turns pad 2 on, i = 9 turns pad 3 off. Pads 0, 2 and 4
        // therefore stay on once reached and keep running during the swaps.
        d.instant(i % 6, i % 2 == 0);
        // i = 0 puts Riser in slot 0, i = 5 Waves in slot 1, i = 10 Waves in slot 0. Slot 0 is
        // filled in the first round, so the adjustment below has an effect to act on.
        if (i % 5 == 0) d.ponerEfectoTransicion(i % 2, i % 4 == 0 ? "Riser" : "Waves", 0.5);
        d.ajustarEfectoTransicion(0, 0.5, true);
        m.paso(3);
        ++i;
    }
    // The slots are emptied while the deck still plays, and three more steps are rendered before
    // the counters are read, so removal is measured too.
    d.vaciarEfectosTransicion();
    d.ponerFx({});
    m.paso(3);
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);
    for (const float v : m.l())
        ASSERT_TRUE(std::isfinite(v));
}

} // namespace
} // namespace tarvela
