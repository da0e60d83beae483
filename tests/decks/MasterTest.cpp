/*
 * Checks which deck becomes the tempo master and what the mixer is told about it. A table sets up
 * four decks, the crossfader and the earlier and pinned masters, runs the choice once and compares
 * both the engine's master and the one offered to a particular deck. The remaining tests cover
 * audibility, crossfader gain and the tempo published by a tick.
 */
#include "audio/MezcladorRT.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <array>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::analisisRecto;
using pruebas::MotorPrueba;

// One deck of a case: track and tempo, playing or not, channel fader.
struct Plato {
    bool pista = false;
    double bpm = 120;
    bool toca = false;
    double volumen = 0.85;
};
// Fields left out keep their defaults, so vacio has no track and parado holds a stopped one at 120
// BPM with its fader at 0.85.
const Plato vacio{};
const Plato parado{true};
const Plato sonando{true, 120, true};
Plato sonandoA(double volumen) {
    return {true, 120, true, volumen};
}
const Plato sinTempo{true, 0, true};

struct Caso {
    const char* nombre;
    std::array<Plato, 4> platos;
    double crossfader = 0;
    std::optional<int> antes;  // master before the tick
    std::optional<int> fijo;   // pinned master
    std::optional<int> master; // master after the tick
    int para = 3;              // the deck asking masterPara
    std::optional<int> esSuMaster;
};

TEST(Master, EleccionConCuatroPlatos) {
    // After the decks, a row gives crossfader, antes, fijo, master, para and esSuMaster. In the
    // sticky row deck 1 keeps the role at 0.5 although deck 0 is louder; at 0.03 it counts as
    // silent and deck 0 takes over, unless no other deck is playing.
    const Caso casos[] = {
        {"empate: el de id menor", {sonando, sonando, vacio, vacio}, 0, {}, {}, 0, 3, 0},
        {"el más alto", {sonandoA(0.5), sonando, vacio, vacio}, 0, {}, {}, 1, 3, 1},
        {"pegajoso", {sonando, sonandoA(0.5), vacio, vacio}, 0, 1, {}, 1, 3, 1},
        {"master callado: otro", {sonando, sonandoA(0.03), vacio, vacio}, 0, 1, {}, 0, 3, 0},
        {"master callado y nadie más", {parado, sonandoA(0.03), vacio, vacio}, 0, 1, {}, 1, 3, 1},
        {"todos parados: sigue", {parado, parado, parado, vacio}, 0, 1, {}, 1, 2, 1},
        {"fijo parado con pista", {sonando, sonando, vacio, parado}, 0, 0, 3, 3, 0, 3},
        {"fijo sin pista: automático", {vacio, sonando, vacio, vacio}, 0, {}, 0, 1, 3, 1},
        {"masterPara salta su propio fijo", {sonando, vacio, parado, vacio}, 0, {}, 2, 2, 2, 0},
        {"crossfader a la izquierda", {vacio, sonando, vacio, vacio}, -1, {}, {}, {}, 0, 1},
        {"lado centro siempre suena", {vacio, sonando, vacio, vacio}, -1, {}, {}, 1, 0, 1},
        {"sin tempo nunca", {sinTempo, parado, vacio, vacio}, 0, {}, {}, {}, 0, 1},
        {"masterPara: sonando gana a parado",
         {parado, sonandoA(0.1), vacio, vacio},
         -1,
         {},
         {},
         {},
         2,
         1},
        {"masterPara: sin otro con pista", {sonando, vacio, vacio, vacio}, 0, {}, {}, 0, 0, {}},
    };
    const Pista pista = pruebas::pistaSeno("master", 10);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MotorPrueba m;
        for (int i = 0; i < 4; ++i) {
            const Plato& p = c.platos[size_t(i)];
            Deck& d = m->deck(i);
            if (p.pista) {
                m.analisis = analisisRecto(p.bpm, 0, 10);
                m.cargar(i, pista);
            }
            d.ponerVolumen(p.volumen);
            if (p.toca) d.reproducir();
        }
        // Plato has no field for the crossfader side, so this row is picked by name. It otherwise
        // matches the row before it, where the crossfader at -1 silences deck 1 and leaves no
        // master.
        if (std::string(c.nombre) == "lado centro siempre suena")
            m->deck(1).ponerAsignacion(AsignacionCrossfader::centro);
        m->ponerCrossfader(c.crossfader);
        // Both are set after loading and playing, right before the choice, so nothing in the setup
        // can replace the starting state.
        m->ponerMasterID(c.antes);
        m->ponerMasterFijo(c.fijo);
        m->calcularMaster();
        EXPECT_EQ(m->masterID(), c.master);
        // The answer can differ from the master: when deck 2 is pinned and asks for itself, its
        // own pin is skipped and it gets deck 0.
        const Deck* para = m->masterPara(m->deck(c.para));
        EXPECT_EQ(para ? std::optional<int>(para->id) : std::nullopt, c.esSuMaster);
    }
}

TEST(Master, AudibleYGanancia) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 1, 120); // on the right
    EXPECT_FALSE(m->platoAudible(d)) << "stopped";
    d.reproducir();
    EXPECT_TRUE(m->platoAudible(d));
    m->ponerCrossfader(-1);
    EXPECT_NEAR(m->gananciaCrossfader(d), 0, 1e-9);
    EXPECT_FALSE(m->platoAudible(d));
    // The second argument stands in for the current crossfader position, which is still -1 here.
    EXPECT_EQ(m->gananciaCrossfader(d, 1.0), 1);
    Preferencias p = m->prefs();
    p.curva = CurvaCrossfader::lineal;
    m->ponerPrefs(p);
    EXPECT_DOUBLE_EQ(m->gananciaCrossfader(d, 0.0), 0.5);
}

TEST(Master, ElTickPublicaElTempoDelMaster) {
    MotorPrueba m;
    Deck& d = pruebas::cargarConTempo(m, 2, 125);
    d.ponerPitch(0.08);
    d.reproducir();
    m.paso();
    EXPECT_EQ(m->masterID(), 2);
    EXPECT_TRUE(d.esMaster());
    MezcladorRT& mx = m->mezclador();
    mx.candado.con([&] {
        // Pitch is a fraction of the tempo: 125 × 1.08 = 135.
        EXPECT_DOUBLE_EQ(mx.bpmMaster, 135);
        EXPECT_NEAR(mx.beatMaster, d.beat(), 1e-12);
        EXPECT_TRUE(mx.tocandoMaster);
    });
}

} // namespace
} // namespace tarvela
