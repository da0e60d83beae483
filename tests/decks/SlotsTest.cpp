/*
 * Checks the slot records for audio and picture effects and the text lookups behind them. The
 * first test fixes the defaults and the field-by-field equality of SlotFX and SlotVisual; the
 * others turn enumeration cases into text with textoCrudo and back with desdeValorCrudo. An audio
 * effect and its picture effect are linked by name alone, so a text changed on one side breaks the
 * pair.
 */
#include "decks/SlotFX.h"
#include "decks/coloresCue.h"
#include "fx/CatalogoFX.h"
#include "video/SlotVisual.h"
#include "video/TransicionVideo.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(Slots, IgualdadCampoACampo) {
    // The defaults are written out in field order, which pins them at 0.6 and 0.5; a step to 0.61
    // in one field already makes two slots unequal.
    EXPECT_EQ(SlotFX(), (SlotFX{std::nullopt, false, 0.6, 0.5}));
    EXPECT_NE(SlotFX(), (SlotFX{std::nullopt, false, 0.61, 0.5}));
    EXPECT_NE(SlotFX(), (SlotFX{QString("Echo"), false, 0.6, 0.5}));
    EXPECT_EQ((SlotFX{QString("Echo")}), (SlotFX{QString("Echo")}));

    EXPECT_EQ(SlotVisual(), (SlotVisual{std::nullopt, false, 1.0, 0.5}));
    EXPECT_EQ((SlotVisual{std::nullopt, false, 0.3, 0.2}),
              (SlotVisual{std::nullopt, false, 0.3, 0.2}));
    EXPECT_NE((SlotVisual{EfectoVisual::invert, false, 1.0, 0.5}), SlotVisual());
    EXPECT_NE((SlotVisual{EfectoVisual::invert}), (SlotVisual{EfectoVisual::edges}));
    EXPECT_EQ(coloresCue, 9);
}

// An audio effect whose name ends in " AV" asks for the picture effect of the same name.
TEST(Slots, EfectosAVDelCatalogoTienenSuEfectoVisual) {
    const std::pair<const char*, EfectoVisual> pares[] = {
        {"Echo AV", EfectoVisual::echoAV},     {"Strobe AV", EfectoVisual::strobeAV},
        {"Crush AV", EfectoVisual::crushAV},   {"Magnet AV", EfectoVisual::magnetAV},
        {"Reverb AV", EfectoVisual::reverbAV},
    };
    for (const auto& [nombre, efecto] : pares) {
        SCOPED_TRACE(nombre);
        EXPECT_NE(CatalogoFX::tipo(nombre), nullptr);
        EXPECT_EQ(desdeValorCrudo<EfectoVisual>(std::string_view(nombre)), efecto);
    }
    EXPECT_EQ(ValoresCrudos<EfectoVisual>::casos.size(), 16u);
    for (EfectoVisual e : ValoresCrudos<EfectoVisual>::casos)
        EXPECT_EQ(desdeValorCrudo<EfectoVisual>(textoCrudo(e)), e);
    // The lookup matches whole texts only: "Echo" begins "Echo AV" but finds no picture effect.
    EXPECT_EQ(desdeValorCrudo<EfectoVisual>(std::string_view("Echo")), std::nullopt);
    EXPECT_EQ(desdeValorCrudo<EfectoVisual>(std::string_view("RGB Offset")), std::nullopt);
}

TEST(Slots, TransicionesDeVideoPorSuTexto) {
    // Adding a transition means raising this count; the loop then covers the new case by itself.
    EXPECT_EQ(ValoresCrudos<TransicionVideo>::casos.size(), 7u);
    for (TransicionVideo t : ValoresCrudos<TransicionVideo>::casos)
        EXPECT_EQ(desdeValorCrudo<TransicionVideo>(textoCrudo(t)), t);
    EXPECT_EQ(textoCrudo(TransicionVideo::push), "Push");
    EXPECT_EQ(desdeValorCrudo<TransicionVideo>(std::string_view("blend")), std::nullopt);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
