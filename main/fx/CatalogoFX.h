#pragma once

// Main thread: lookups and creation. todos() is built once, on first use from any thread,
// and never changes afterwards.

#include "audio/unidades.h"
#include "fx/EfectoAudio.h"
#include "fx/EfectoBase.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>

namespace tarvela {

using FabricaFX = std::unique_ptr<EfectoAudio> (*)(double sampleRate);

// One effect type of the catalogue: how it describes itself and how to make one.
struct TipoFX {
    const DescripcionFX* descripcion;
    FabricaFX fabrica; // null while the effect is not available in this build

    std::string_view nombre() const { return descripcion->nombre; }
    std::string_view paquete() const { return descripcion->paquete; }
    bool disponible() const { return fabrica != nullptr; }
    // A new instance, off and asleep; null when the effect is not available.
    std::unique_ptr<EfectoAudio> crear(double sampleRate = frecuenciaMotor) const {
        return fabrica ? fabrica(sampleRate) : nullptr;
    }
};

// The registry of the audio effects: the only way the rest of the program names and
// creates them. Slots store an effect by its display name.
namespace CatalogoFX {

// The 52 types in menu order, grouped by package in order of first appearance.
std::span<const TipoFX, 52> todos();
// The first type whose name equals `nombre` exactly (case and spaces count), or null.
const TipoFX* tipo(std::string_view nombre);
// The types of a deck's Instant chain, in chain order.
std::array<const TipoFX*, 6> instant();
// tipo(nombre) then its creation; null for an unknown or unavailable name, which callers
// treat as an empty slot.
std::unique_ptr<EfectoAudio> crear(std::string_view nombre, double sampleRate = frecuenciaMotor);

} // namespace CatalogoFX

} // namespace tarvela
