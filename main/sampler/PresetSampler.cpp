#include "sampler/PresetSampler.h"

#include "library/codificacion.h"

namespace tarvela {

namespace cod = codificacion;
using namespace Qt::StringLiterals;

void PresetSampler::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("nombre", nombre);
    e.campo("pads", pads);
    e.campo("propio", propio);
    e.cerrarObjeto();
}

PresetSampler PresetSampler::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {
        cod::requerido(o, "id"_L1, cod::uuid), cod::requerido(o, "nombre"_L1, cod::texto),
        cod::requerido(o, "pads"_L1,
                       [](const QJsonValue& p) { return cod::lista(p, PadSampler::desdeJson); }),
        cod::requerido(o, "propio"_L1, cod::booleano)};
}

} // namespace tarvela
