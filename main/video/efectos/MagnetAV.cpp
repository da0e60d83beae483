// Magnet AV: a pinch and a swinging twirl around a centre that wanders over the frame.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <algorithm>
#include <cmath>

namespace tarvela::recetas {

// Derives the pinch and the twirl from the parameter, the pulse, the bass and the clock; magnetAV
// pinches the picture first, then twirls the result about the same centre.
ParametrosMagnetAV parametrosMagnetAV(const Entorno& e) {
    const double w = e.w(), h = e.h();
    // The pinch needs its clamp: p, bass and pulse all at 1 add up to 1.2. The sine in the last
    // value makes the twirl change direction; with p and pulse at 1 it swings up to 3 radians
    // either way.
    return {(0.35 + 0.35 * e.p) * std::min(w, h),
            Vector(w / 2 + 0.12 * w * std::sin(0.53 * e.t), h / 2 + 0.1 * h * std::cos(0.41 * e.t)),
            UtilVideo::limitar(0.25 + 0.4 * e.p + 0.35 * e.graves + 0.2 * e.pulso, 0, 1),
            std::sin(0.8 * e.t) * (0.5 + 0.5 * e.pulso) * (0.6 + 2.4 * e.p)};
}

Imagen magnetAV(const Entorno& e) {
    const ParametrosMagnetAV m = parametrosMagnetAV(e);
    const Imagen pellizco = UtilVideo::filtro("CIPinchDistortion", {{clave::imagen, e.sujetada},
                                                                    {clave::centro, m.centro},
                                                                    {clave::radio, 1.2 * m.radio},
                                                                    {clave::escala, m.pellizco}});
    return UtilVideo::filtro("CITwirlDistortion", {{clave::imagen, pellizco},
                                                   {clave::centro, m.centro},
                                                   {clave::radio, m.radio},
                                                   {clave::angulo, m.giro}});
}

} // namespace tarvela::recetas
