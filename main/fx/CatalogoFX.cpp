#include "fx/CatalogoFX.h"

#include "fx/DescripcionesFX.h"
#include "fx/EfectoCrusher.h"
#include "fx/EfectoEco.h"
#include "fx/EfectoFlanger.h"
#include "fx/EfectoGate.h"
#include "fx/EfectoPhaser.h"
#include "fx/PaqueteAV.h"
#include "fx/PaqueteExtra.h"
#include "fx/PaqueteInstant.h"
#include "fx/PaqueteJuggle.h"
#include "fx/PaqueteModulate.h"
#include "fx/PaqueteResonate.h"
#include "fx/PaqueteSlice.h"
#include "fx/PaqueteWarp.h"

#include <utility>

namespace tarvela {

namespace {

template <class E> std::unique_ptr<EfectoAudio> fabricar(double sampleRate) {
    return std::make_unique<E>(sampleRate);
}

// Every effect class that exists, by the display name it carries.
template <class... E> constexpr auto fabricasDe() {
    return std::array<std::pair<std::string_view, FabricaFX>, sizeof...(E)>{
        {{E::tipo.nombre, &fabricar<E>}...}};
}
// The order here is free, since construir() matches by name. A class left out still compiles; its
// row then reports disponible() as false.
constexpr auto fabricas =
    fabricasDe<EfectoEco, EfectoFlanger, EfectoPhaser, EfectoCrusher, EfectoGate, EfectoReverb,
               EfectoBeatverb, EfectoGatePanner, EfectoGateMasher, EfectoSweepDelay,
               EfectoStutterDelay, EfectoQuackDelay, EfectoSpaceFlanger, EfectoFilterMachine,
               EfectoZeitgeist, EfectoTonalizer, EfectoMagnetizer, EfectoTremolizer,
               EfectoDeepPhaser, EfectoVowelLFO, EfectoWobble, EfectoBeatwobble, EfectoScratcher,
               EfectoReactor, EfectoDeformer, EfectoTimeTravel, EfectoSpaceHop, EfectoTripppleTrap,
               EfectoSnareGun, EfectoBumbleBee, EfectoLooper, EfectoComplexer, EfectoUhnkUhnk,
               EfectoBassGun, EfectoWakeUp, EfectoChromatic, EfectoFreestyle, EfectoShuffle,
               EfectoUFO, EfectoRiser, EfectoWaves, EfectoAbsorb, EfectoDrift, EfectoSway,
               EfectoCrush, EfectoPunch, EfectoTwist, EfectoEchoAV, EfectoStrobeAV, EfectoCrushAV,
               EfectoMagnetAV, EfectoReverbAV>();

// Spelled exactly as in descripcionesFX: a name that differs, even in case, puts a null in
// instant().
constexpr std::array<std::string_view, 6> nombresInstant = {"Absorb", "Drift", "Sway",
                                                            "Crush",  "Punch", "Twist"};

std::array<TipoFX, 52> construir() {
    std::array<TipoFX, 52> t{};
    for (size_t i = 0; i < t.size(); ++i) {
        // Row i keeps its index, so the menu order comes from descripcionesFX alone.
        t[i].descripcion = &descripcionesFX[i];
        for (const auto& [nombre, fabrica] : fabricas)
            if (nombre == descripcionesFX[i].nombre) t[i].fabrica = fabrica;
    }
    return t;
}

} // namespace

std::span<const TipoFX, 52> CatalogoFX::todos() {
    // Initialised once even if threads race here; the span and the pointers from tipo() stay valid
    // because the array is static.
    static const std::array<TipoFX, 52> tipos = construir();
    return tipos;
}

const TipoFX* CatalogoFX::tipo(std::string_view nombre) {
    // Whole names are compared, so "Crush" finds the Instant effect and not "Crush AV".
    for (const TipoFX& t : todos())
        if (t.nombre() == nombre) return &t;
    return nullptr;
}

std::array<const TipoFX*, 6> CatalogoFX::instant() {
    std::array<const TipoFX*, 6> r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = tipo(nombresInstant[i]);
    return r;
}

std::unique_ptr<EfectoAudio> CatalogoFX::crear(std::string_view nombre, double sampleRate) {
    const TipoFX* t = tipo(nombre);
    return t ? t->crear(sampleRate) : nullptr;
}

} // namespace tarvela
