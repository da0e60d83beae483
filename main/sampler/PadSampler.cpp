#include "sampler/PadSampler.h"

#include "library/codificacion.h"

#include <algorithm>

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
    // A hand-edited file may hold any number: a gain beyond full level (1e308 would become
    // an infinite float in the mixer) or a colour the palette does not have.
    p.volumen = std::clamp(p.volumen, 0.0, 1.0);
    p.color = std::clamp(p.color, 0, numColores - 1);
    return p;
}

} // namespace tarvela
