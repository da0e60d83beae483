/*
 * Turns a preset into a JSON object and back; both directions must keep using the same four keys.
 */
#include "sampler/PresetSampler.h"

#include "library/codificacion.h"

namespace tarvela {

namespace cod = codificacion;

void PresetSampler::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("nombre", nombre);
    e.campo("pads", pads);
    e.campo("propio", propio);
    e.cerrarObjeto();
}

PresetSampler PresetSampler::leer(ValorJson& v) {
    PresetSampler p;
    // Each pad is decoded by PadSampler::leer, so a stored volume of 3 arrives as 1 and a colour
    // of 12 as 8.
    cod::objeto(v, {cod::requerido<cod::uuid>("id", p.id),
                    cod::requerido<cod::texto>("nombre", p.nombre),
                    cod::requerido<cod::lista<PadSampler::leer>>("pads", p.pads),
                    cod::requerido<cod::booleano>("propio", p.propio)});
    return p;
}

} // namespace tarvela
