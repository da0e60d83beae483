#include "plataforma/grabacionSinAudio.h"

#include "audio/Fallo.h"
#include "plataforma/DecodificadorMedios.h"

#include <cstdint>
#include <system_error>

namespace tarvela {

namespace {

// Whether the file holds no sound: it opens with none, or none of it decodes.
bool sinSonido(const std::filesystem::path& archivo) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(archivo, ec);
    if (ec) return false;
    // An empty file is told without a reader, which would note its failure to open it.
    if (bytes == 0) return true;
    try {
        DecodificadorMedios d(archivo);
        int16_t cuadro[2];
        return d.leerAudio(cuadro, 1) == 0;
    } catch (const Fallo& f) {
        return f.tipo() == TipoFallo::sinAudio;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool quitarGrabacionSinAudio(const std::filesystem::path& archivo) {
    std::error_code ec;
    return sinSonido(archivo) && std::filesystem::remove(archivo, ec);
}

} // namespace tarvela
