#include "sampler/PadSampler.h"

#include "library/codificacion.h"

namespace tarvela {

namespace cod = codificacion;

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

PadSampler PadSampler::leer(ValorJson& v) {
    PadSampler p;
    cod::objeto(v, {cod::requerido<cod::texto>("nombre", p.nombre),
                    cod::opcional<cod::texto>("archivo", p.archivo),
                    cod::opcional<cod::texto>("incluido", p.incluido),
                    cod::requerido<cod::entero>("color", p.color),
                    cod::requerido<cod::numero>("volumen", p.volumen),
                    cod::requerido<cod::booleano>("mantener", p.mantener)});
    return p;
}

} // namespace tarvela
