/*
 * Converts the preset list to JSON bytes and back; reading hands each array element to
 * PresetSampler::leer through the shared list reader.
 */
#include "sampler/ArchivoSampler.h"

#include "library/codificacion.h"


namespace tarvela::archivoSampler {

namespace cod = codificacion;

QByteArray codificar(const std::vector<PresetSampler>& presets) {
    EscritorJson e;
    e.valor(presets);
    return e.bytes();
}

std::vector<PresetSampler> decodificar(const QByteArray& bytes) {
    return leerTexto(bytes, cod::lista<PresetSampler::leer>);
}

} // namespace tarvela::archivoSampler
