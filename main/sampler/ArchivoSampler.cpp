#include "sampler/ArchivoSampler.h"

#include "library/codificacion.h"

#include <QJsonDocument>

namespace tarvela::archivoSampler {

namespace cod = codificacion;

QByteArray codificar(const std::vector<PresetSampler>& presets) {
    EscritorJson e;
    e.valor(presets);
    return e.bytes();
}

std::vector<PresetSampler> decodificar(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !d.isArray()) cod::invalido();
    return cod::lista(QJsonValue(d.array()), PresetSampler::desdeJson);
}

} // namespace tarvela::archivoSampler
