/*
 * Answers two questions about a frame snapshot: which source stands in for a clip, and whether a
 * switched-on effect keeps the picture moving.
 */
#include "video/EstadoVideo.h"

#include <algorithm>

namespace tarvela {

namespace {

bool efectoEncendido(const SlotVisual& s) {
    return s.efecto && s.activo;
}

} // namespace

bool muestraFuente(const FormaCanal& c, FuenteSinVideo f) {
    return !c.tieneVideo && c.conPista && c.fuente == f;
}

bool cuadroAnimado(const EstadoVideo& e) {
    for (const FormaCanal& c : e.forma.canales) {
        // An AV effect counts whatever its mezclaAV; a slot's effect needs activo too.
        if (c.efectoAV) return true;
        // Only the first two slots are applied.
        if (std::any_of(c.visuales.begin(), c.visuales.end(), efectoEncendido)) return true;
    }
    return std::any_of(e.forma.visualesMaster.begin(), e.forma.visualesMaster.end(),
                       efectoEncendido);
}

} // namespace tarvela
