// Echo AV: trails that swell outwards from the centre: each frame mixes the current picture
// into the previous echo, zoomed a little.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

namespace tarvela::recetas {

ParametrosEchoAV parametrosEchoAV(const Entorno& e) {
    return {1.004 + 0.012 * e.pulso, 0.55 + 0.38 * e.p};
}

Imagen echoAV(const Entorno& e, Acumulador* acc, ContextoRender& ctx) {
    if (!acc) return e.fuente;
    const ParametrosEchoAV p = parametrosEchoAV(e);
    const Imagen anterior =
        UtilVideo::zoom(acc->imagen().sujetada(), p.zoom, e.tamano, 0, 0).recortada(e.R());
    acc->poner(UtilVideo::mezclar(e.fuente, anterior, p.eco).recortada(e.R()), ctx);
    return acc->imagen();
}

} // namespace tarvela::recetas
