/*
 * Checks how a deck layout travels between its enum value, its stored text and the engine. The
 * first test converts texts both ways and counts the decks of each layout, the second starts
 * engines from different stored settings, and the third changes the layout on a running engine and
 * watches writes and signals.
 */
#include "decks/Disposicion.h"

#include "decks/Motor.h"
#include "soporte/MotorPrueba.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

TEST(Disposicion, TextosYPlatos) {
    struct Caso {
        const char* texto;
        std::optional<Disposicion> caso;
        int platos;
    };
    const Caso casos[] = {
        {"1 plato", Disposicion::unPlato, 1},
        {"2 platos · Vinilo", Disposicion::vinilo, 2},
        {"2 platos · Ondas", Disposicion::ondas, 2},
        {"2 platos · Ondas verticales", Disposicion::vertical, 2},
        {"4 platos", Disposicion::cuatro, 4},
        {"Video", Disposicion::video, 2},
        {"Automix", Disposicion::automix, 1},
        // Near misses name no layout.
        {"2 platos - Vinilo", std::nullopt, 0},
        {"2 platos . Vinilo", std::nullopt, 0},
        {"2 platos ·Vinilo", std::nullopt, 0},
        {"3 platos", std::nullopt, 0},
        {"video", std::nullopt, 0},
        {"4 platos ", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // The middle dot is not ASCII and takes two bytes in UTF-8, so the text has to be decoded
        // as UTF-8 for the comparison to match.
        const auto d = desdeValorCrudo<Disposicion>(QString::fromUtf8(c.texto));
        EXPECT_EQ(d, c.caso);
        if (d) {
            EXPECT_EQ(platos(*d), c.platos);
            EXPECT_EQ(textoCrudo(*d), QString::fromUtf8(c.texto));
        }
    }
    // The table above has one row for each of the seven layouts. Adding a layout breaks this
    // count, which points to the row it needs.
    EXPECT_EQ(ValoresCrudos<Disposicion>::casos.size(), 7u);
}

TEST(Disposicion, ElMotorLaLeeSinEscribirla) {
    struct Caso {
        std::optional<const char*> guardado;
        Disposicion esperada;
    };
    const Caso casos[] = {
        {std::nullopt, Disposicion::vinilo}, {"4 platos", Disposicion::cuatro},
        {"Video", Disposicion::video},       {"2 platos - Vinilo", Disposicion::vinilo},
        {"4 PLATOS", Disposicion::vinilo},   {"", Disposicion::vinilo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado.value_or("(nada)"));
        MotorPrueba::Opciones o;
        // Inserted only when the case has text, so that a missing setting and an empty one stay
        // separate cases.
        if (c.guardado) o.ajustes.insert("disposicion", QString::fromUtf8(*c.guardado));
        MotorPrueba m(o);
        EXPECT_EQ(m->disposicion(), c.esperada);
        // Starting up must leave the setting as it was: unrecognised text gives vinilo but stays
        // stored, and a missing key stays missing.
        const auto guardado = m.ajustes->texto("disposicion");
        EXPECT_EQ(guardado.has_value(), c.guardado.has_value());
        if (c.guardado) {
            EXPECT_EQ(*guardado, QString::fromUtf8(*c.guardado));
        }
    }
}

TEST(Disposicion, CadaAsignacionSeGuarda) {
    MotorPrueba m;
    int avisos = 0;
    QObject::connect(&m.motor(), &Motor::disposicionCambiada, [&] { ++avisos; });
    // Taken after the engine is built, so writes made during its start do not count.
    const int antes = m.ajustes->escrituras();
    m->ponerDisposicion(Disposicion::cuatro);
    // Repeating the same value still writes and signals. This brings two writes, and the vertical
    // layout later makes the third signal.
    m->ponerDisposicion(Disposicion::cuatro);
    EXPECT_EQ(m.ajustes->escrituras(), antes + 2);
    EXPECT_EQ(m.ajustes->texto("disposicion"), QString("4 platos"));
    m->ponerDisposicion(Disposicion::vertical);
    EXPECT_EQ(m.ajustes->texto("disposicion"), QString::fromUtf8("2 platos · Ondas verticales"));
    EXPECT_EQ(avisos, 3);
}

} // namespace
} // namespace tarvela
