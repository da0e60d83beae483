#include "plataforma/EscritorSoloAudio.h"

namespace tarvela {

EscritorSoloAudio::EscritorSoloAudio(const std::filesystem::path& ruta, const char* formato,
                                     const char* codificador, int64_t bitRate)
    : contenedor_(ruta, formato), pista_(contenedor_, codificador, bitRate) {
    contenedor_.abrir();
}

void EscritorSoloAudio::cerrar() {
    pista_.terminar();
    contenedor_.cerrar();
}

} // namespace tarvela
