/*
 * Writes one encoded audio stream into a container: blocks pass through pista_ into contenedor_,
 * which is flushed after each one.
 */
#include "plataforma/EscritorSoloAudio.h"

#include "audio/Fallo.h"

#include <optional>

namespace tarvela {

EscritorSoloAudio::EscritorSoloAudio(const std::filesystem::path& ruta, const char* formato,
                                     const char* codificador, int64_t bitRate, bool enFragmentos)
    : contenedor_(ruta, formato, enFragmentos), pista_(contenedor_, codificador, bitRate) {
    // Opened only once pista_ has been built on the container, which the members' declaration
    // order ensures.
    contenedor_.abrir();
}

void EscritorSoloAudio::escribir(const float* l, const float* r, int n) {
    pista_.escribir(l, r, n);
    contenedor_.vaciar();
}

void EscritorSoloAudio::cerrar() {
    // The file is closed even when its last packets cannot be written.
    std::optional<Fallo> fallo;
    try {
        pista_.terminar();
    } catch (const Fallo& f) {
        fallo = f;
    }
    try {
        contenedor_.cerrar();
    } catch (const Fallo& f) {
        // The first failure is the one thrown; one from closing counts only if terminar()
        // succeeded.
        if (!fallo) fallo = f;
    }
    if (fallo) throw *fallo;
}

} // namespace tarvela
