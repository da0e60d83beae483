/*
 * Two tempo-driven effects that set their filters once per block, then process the block in place.
 * The riser counts its own progress from activation, while the wave takes its phase from the beat
 * position and so joins its cycle wherever the beat is. alActivar has to come before the first
 * block of an activation, as it restarts that progress and discards the wave's old gains.
 */
#include "fx/PaqueteExtra.h"

#include "fx/ondasFX.h"
#include "fx/utilidadesFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela {

// Riser

void EfectoRiser::limpiar() {
    nL.limpiar();
    nR.limpiar();
    hL.limpiar();
    hR.limpiar();
}

void EfectoRiser::alActivar(const Pulso&) {
    prog = 0;
    limpiar();
}

void EfectoRiser::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double duracion = fxDivision(compases, p) * 4 * pulso.muestrasPorBeat;
    // Four bars at 24000 frames per beat last 384000 frames, so a block of 512 adds about 0.0013.
    prog = std::min(1.0, prog + n / duracion);
    const float pr = static_cast<float>(prog);
    const float centro = fxExp(300, 9500, pr);
    const float q = 1.2f + 4 * pr;
    nL.ajustar(centro, q, srf);
    nR.ajustar(1.04f * centro, q, srf);
    // Squaring the progress delays the thinning of the input: half way through, the sweep is only
    // at 0.25.
    const float corte = fxExp(20, 1400, pr * pr);
    hL.ajustar(corte, 0.8f, srf);
    hR.ajustar(corte, 0.8f, srf);
    const double periodo = 0.25 * std::exp2(-2 * prog); // a quarter beat down to a sixteenth
    const float ruido = 4 * (0.05f + 0.4f * pr * pr);
    const float seco = 1 - 0.3f * pr;
    const float hondo = 0.6f * pr;
    for (int i = 0; i < n; ++i) {
        const float fase =
            static_cast<float>(fxFrac((pulso.beat + i * pulso.beatsPorMuestra) / periodo));
        const float t = 1 - hondo * (0.5f - 0.5f * std::cos(fxDosPi * fase));
        // Each channel draws its own noise, which keeps the two sides different.
        const float rL = nL.bp(azar.bip()) * ruido * t;
        const float rR = nR.bp(azar.bip()) * ruido * t;
        L[i] = fxLimitar(hL.hp(L[i]) * seco + rL);
        R[i] = fxLimitar(hR.hp(R[i]) * seco + rR);
    }
}

// Waves

void EfectoWaves::limpiar() {
    fL.limpiar();
    fR.limpiar();
}

void EfectoWaves::alActivar(const Pulso&) {
    listo = false;
}

void EfectoWaves::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double ciclo = fxDivision(periodos, p);
    // The phase is that of the block's end, because the gain ramps below reach their targets on
    // the last frame.
    const double fase = fxFrac((pulso.beat + n * pulso.beatsPorMuestra) / ciclo);
    const double angulo = 2 * std::numbers::pi * fase;
    const float s = static_cast<float>(std::sin(angulo));
    const float w = static_cast<float>(0.5 - 0.5 * std::cos(angulo));
    const float g = 0.45f + 0.55f * w;
    const float d = 0.7f * s;
    // Only the side being left is turned down: at a quarter of the cycle d is 0.7, so the left
    // gain is 0.3 and the right stays 1.
    const float gl = d > 0 ? 1 - d : 1.0f;
    const float gr = d < 0 ? 1 + d : 1.0f;
    const float corte = fxExp(450, 16000, w);
    fL.ajustar(corte, 0.9f, srf);
    fR.ajustar(corte, 0.9f, srf);
    if (!listo) {
        // The first block after activation starts at its gains, without a glide.
        g0 = g;
        gl0 = gl;
        gr0 = gr;
        listo = true;
    }
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i + 1) / static_cast<float>(n);
        const float gi = g0 + (g - g0) * t;
        const float gli = gl0 + (gl - gl0) * t;
        const float gri = gr0 + (gr - gr0) * t;
        L[i] = fL.lp(L[i]) * gi * gli;
        R[i] = fR.lp(R[i]) * gi * gri;
    }
    // The next block ramps from these values, so the gains stay continuous across blocks.
    g0 = g;
    gl0 = gl;
    gr0 = gr;
}

} // namespace tarvela
