// Reverb AV: glowing highlights that persist and smear outwards: the glow of each frame is
// kept where it is lighter than the blurred, zoomed and darkened glow of the frames before.
//
// What the effect keeps from frame to frame is smooth (the glow's blur, σ ≥ 12 pixels, and
// the feedback, blurred by σ = 3 pixels every frame), so both are kept at half size (the
// glow's blur computed at a quarter): no frame-sized picture in memory. Only the result is
// computed at full size, from the sharp picture, in one pass.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"
#include "video/imagen/filtros/Bloom.h"
#include "video/imagen/filtros/Resplandor.h"
#include "video/imagen/filtros/SalidaReverb.h"

#include <cmath>

namespace tarvela::recetas {

namespace {

// The frame rounded up to whole half-size pixels, at full size.
Rectangulo cubiertoReverbAV(const Entorno& e) {
    return {0, 0, 2 * std::ceil(e.w() / 2), 2 * std::ceil(e.h() / 2)};
}

// The feedback's zoom about the frame's centre, each frame.
constexpr double zoomReverbAV = 1.006;

// The feedback is kept blurred by σ = 3, the blur of the next frame: at half size
// σ′ = √((3² − 1)/4), the enlargement making up the rest.
Imagen colaReverbAV(const Imagen& mitad) {
    return UtilVideo::filtro("CIGaussianBlur",
                             {{clave::imagen, mitad}, {clave::radio, std::sqrt(2.0)}});
}

} // namespace

ParametrosReverbAV parametrosReverbAV(const Entorno& e) {
    return {12 + 20 * e.p, 0.6 + 0.8 * e.pulso, 0.78 + 0.17 * e.p};
}

Rectangulo extensionReverbAV(const Entorno& e) {
    return {0, 0, std::ceil(e.w() / 2), std::ceil(e.h() / 2)};
}

Imagen inicioReverbAV(const Entorno& e) {
    return colaReverbAV(reducidaAMitad(e.sujetada)).recortada(extensionReverbAV(e));
}

Rectangulo extensionBrilloReverbAV(const Entorno& e) {
    return difusaAMitad(e.sujetada, cubiertoReverbAV(e), 1).extension();
}

Imagen reverbAV(const Entorno& e, Acumulador* acc, Acumulador& brillo, ContextoRender& ctx) {
    if (!acc) return e.fuente;
    const ParametrosReverbAV p = parametrosReverbAV(e);
    // CIBloom's glow, its blur of σ ≥ 12 taken at a quarter of the size and enlarged to half
    // size, where it is kept: it serves twice (the new feedback and the result).
    const Rectangulo cajaBrillo = extensionBrilloReverbAV(e);
    Imagen difusa = ampliadaAlDoble(difusaAMitad(reducidaAMitad(e.sujetada), cajaBrillo,
                                                 std::sqrt((p.radio * p.radio - 1) / 4)))
                        .recortada(cajaBrillo);
    if (brillo.poner(difusa, ctx)) difusa = brillo.imagen();
    // The new feedback, at half size: the lighter of the glow and the old feedback (kept
    // blurred) zoomed and darkened, blurred for the next frame.
    const Imagen cola = acc->imagen().sujetada();
    const Imagen glowMitad =
        mezclaBloom(reducidaAMitad(e.sujetada), difusa.sujetada(), p.intensidad);
    const Imagen restoMitad = UtilVideo::matriz(
        UtilVideo::zoom(cola, zoomReverbAV, {e.w() / 2, e.h() / 2}, 0, 0), p.retencion, 0);
    acc->poner(colaReverbAV(UtilVideo::filtro("CILightenBlendMode", {{clave::imagen, glowMitad},
                                                                     {clave::fondo, restoMitad}}))
                   .recortada(acc->extension()),
               ctx);
    // The result at full size, in one pass: the lighter of the glow and the feedback, at
    // half strength, screened over the glow.
    return salidaReverb(e.sujetada, difusa, cola,
                        {p.intensidad, zoomReverbAV, e.w() / 2, e.h() / 2, p.retencion})
        .recortada(e.R());
}

} // namespace tarvela::recetas
