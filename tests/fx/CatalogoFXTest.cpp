#include "fx/CatalogoFX.h"
#include "fx/EfectoEco.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Effects listed in the catalogue whose classes are still to be written: until then the
// menu shows them but creating one gives nothing. This list must end up empty.
const std::vector<std::string> pendientes = {};

TEST(CatalogoFX, EfectosPendientes) {
    std::vector<std::string> faltan;
    for (const TipoFX& t : CatalogoFX::todos()) {
        if (!t.disponible()) faltan.emplace_back(t.nombre());
        // Availability must match what both creation paths really give, in both directions: an
        // available type that yields null fails, and so does an unavailable one that yields an
        // effect.
        EXPECT_EQ(t.crear() != nullptr, t.disponible()) << t.nombre();
        EXPECT_EQ(CatalogoFX::crear(t.nombre()) != nullptr, t.disponible()) << t.nombre();
    }
    EXPECT_EQ(faltan, pendientes);
}

TEST(CatalogoFX, PaquetesEnOrden) {
    std::vector<std::pair<std::string, int>> paquetes;
    for (const TipoFX& t : CatalogoFX::todos()) {
        // A new count opens only when the package differs from the previous entry's, so a stray
        // Essentials effect after the Resonate ones would add a second Essentials pair and fail,
        // even with the right totals.
        if (paquetes.empty() || paquetes.back().first != t.paquete())
            paquetes.emplace_back(std::string(t.paquete()), 0);
        ++paquetes.back().second;
    }
    const std::vector<std::pair<std::string, int>> esperado = {
        {"Essentials", 5}, {"Resonate", 7}, {"Modulate", 6}, {"Warp", 7}, {"Slice", 5},
        {"Juggle", 9},     {"Extra", 2},    {"Instant", 6},  {"AV", 5}};
    EXPECT_EQ(paquetes, esperado); // each package in one run, so menus group them in order
}

// Near misses must fail: another case, a trailing space, a missing inner space, or two p's where
// the listed name has three.
TEST(CatalogoFX, BusquedaExactaPorNombre) {
    struct Caso {
        const char* nombre;
        bool existe;
    } casos[] = {{"Echo", true},          {"echo", false},  {"Bitcrusher", false},
                 {"Bit crusher", true},   {"", false},      {"Trippple trap", true},
                 {"Tripple trap", false}, {"Echo ", false}, {"Reverb AV", true}};
    for (const auto& c : casos)
        EXPECT_EQ(CatalogoFX::tipo(c.nombre) != nullptr, c.existe) << c.nombre;
    EXPECT_EQ(CatalogoFX::crear("echo"), nullptr);
    std::set<std::string_view> vistos;
    for (const TipoFX& t : CatalogoFX::todos()) {
        EXPECT_TRUE(vistos.insert(t.nombre()).second) << t.nombre();
        // Compares addresses: the lookup must return the very element of the list. Two entries
        // sharing a name would fail here as well as in the set.
        EXPECT_EQ(CatalogoFX::tipo(t.nombre()), &t);
    }
}

TEST(CatalogoFX, CreaEfectosApagadosQueSeDescribenComoSuTipo) {
    auto eco = CatalogoFX::crear("Echo");
    ASSERT_NE(eco, nullptr);
    EXPECT_NE(dynamic_cast<EfectoEco*>(eco.get()), nullptr);
    for (const TipoFX& t : CatalogoFX::todos()) {
        auto e = t.crear();
        // Types that create nothing are left to EfectosPendientes.
        if (!e) continue;
        auto* base = dynamic_cast<EfectoBase*>(e.get());
        ASSERT_NE(base, nullptr) << t.nombre();
        EXPECT_EQ(e->nombre(), t.nombre());
        EXPECT_EQ(e->paquete(), t.paquete());
        // The description held by the effect is compared field by field with the one in its type,
        // so a class built with different tail or recording settings is caught.
        EXPECT_EQ(base->descripcion().conCola, t.descripcion->conCola) << t.nombre();
        EXPECT_EQ(base->descripcion().duracionCola, t.descripcion->duracionCola) << t.nombre();
        EXPECT_EQ(base->descripcion().grabaSiempre, t.descripcion->grabaSiempre) << t.nombre();
        EXPECT_FALSE(e->activo());
        EXPECT_TRUE(base->dormido());
    }
}

// The tail and always-recording columns, by effect.
TEST(CatalogoFX, ColasYGrabacion) {
    struct Caso {
        const char* nombre;
        bool cola;
        double duracion;
        bool graba;
    } casos[] = {
        {"Echo", true, 5, false},        {"Flanger", false, 5, false},
        {"Reverb", true, 6, false},      {"Beatverb", true, 3, false},
        {"Gate masher", false, 5, true}, {"Space flanger", true, 4, false},
        {"Space hop", true, 4, false},   {"Punch", true, 4, false},
        {"Twist", true, 3, true},        {"Reverb AV", true, 6, false},
        {"Scratcher", false, 5, true},   {"Strobe AV", false, 5, false},
    };
    // The flags add up as 0 or 1. The totals catch a flag changed on an effect that the table of
    // cases leaves out.
    int colas = 0, graban = 0;
    for (const TipoFX& t : CatalogoFX::todos()) {
        colas += t.descripcion->conCola;
        graban += t.descripcion->grabaSiempre;
    }
    EXPECT_EQ(colas, 13);
    EXPECT_EQ(graban, 12);
    for (const auto& c : casos) {
        const TipoFX* t = CatalogoFX::tipo(c.nombre);
        ASSERT_NE(t, nullptr) << c.nombre;
        EXPECT_EQ(t->descripcion->conCola, c.cola) << c.nombre;
        // The duration is checked even for effects without a tail: Flanger still carries 5.
        EXPECT_EQ(t->descripcion->duracionCola, c.duracion) << c.nombre;
        EXPECT_EQ(t->descripcion->grabaSiempre, c.graba) << c.nombre;
    }
}

TEST(CatalogoFX, CadenaInstant) {
    std::vector<std::string_view> nombres;
    for (const TipoFX* t : CatalogoFX::instant()) {
        ASSERT_NE(t, nullptr);
        nombres.push_back(t->nombre());
    }
    // Compares the sequence, not just the membership, so swapping two effects of the chain fails.
    EXPECT_EQ(nombres, (std::vector<std::string_view>{"Absorb", "Drift", "Sway", "Crush", "Punch",
                                                      "Twist"}));
}

} // namespace
} // namespace tarvela
