#include "sampler/PadSampler.h"

#include "library/codificacion.h"

namespace tarvela {

namespace cod = codificacion;
using namespace Qt::StringLiterals;

void PadSampler::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("nombre", nombre);
    e.campoOpcional("archivo", archivo);
    e.campoOpcional("incluido", incluido);
    e.campo("color", color);
    e.campo("volumen", volumen);
    e.campo("mantener", mantener);
    e.cerrarObjeto();
}

PadSampler PadSampler::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {cod::requerido(o, "nombre"_L1, cod::texto),
            cod::opcional(o, "archivo"_L1, cod::texto),
            cod::opcional(o, "incluido"_L1, cod::texto),
            cod::requerido(o, "color"_L1, cod::entero),
            cod::requerido(o, "volumen"_L1, cod::numero),
            cod::requerido(o, "mantener"_L1, cod::booleano)};
}

} // namespace tarvela
