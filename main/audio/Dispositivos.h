#pragma once

// Main thread.

#include "audio/DispositivoAudio.h"
#include "plataforma/FlujoAudio.h"

#include <optional>
#include <vector>

namespace tarvela {

// The computer's audio devices, plus the silent output "Sin salida".
//
// The audio system numbers its devices afresh each time it lists them, so identifiers are
// our own: `uid` is the host API and the device's name ("ALSA: USB Audio"), with " #2",
// " #3"... for further devices of the same name, and `id` is a number given to each uid
// the first time it is seen, kept for the life of the process.
class Dispositivos {
public:
    Dispositivos() = delete;

    static constexpr uint32_t idSinSalida = 0xFFFFFFFFu;
    static constexpr const char* uidSinSalida = "sin-salida";
    static constexpr const char* nombreSinSalida = "Sin salida";

    // Every device in the system's order, inputs and outputs alike, then "Sin salida".
    static std::vector<DispositivoAudio> todos(ProveedorAudio& proveedor = proveedorSistema());
    static std::vector<DispositivoAudio> desde(const std::vector<DispositivoSistema>& lista);

    // The system's current index of device `id` in `lista`; none for 0, "Sin salida" or
    // a device that is not there.
    static std::optional<int> indiceDe(uint32_t id, const std::vector<DispositivoSistema>& lista);
    // Makes *indice name device `id`; false (and *indice unchanged, so the stream opens on
    // the system default) for 0, a null target or a device that is not listed.
    static bool asignar(uint32_t id, int* indice, ProveedorAudio& proveedor = proveedorSistema());
};

} // namespace tarvela
