/*
 * Feeds the input and the filtered echo back into two delay lines, and outputs the input plus the
 * scaled echo. Each block first calls configurar(), then glides the delay towards the chosen beat
 * fraction. Within a frame the lines are read before they are written, so the echo comes from
 * earlier frames.
 */
#include "fx/EfectoEco.h"

#include "fx/utilidadesFX.h"

#include <algorithm>

namespace tarvela {

// At the base's slowest tempo, 40 bpm, a beat lasts 1.5 s, so the longest choice of one beat fits
// in 1.6 s.
EfectoEco::EfectoEco(double sampleRate, const DescripcionFX& descripcion)
    : EfectoBase(sampleRate, descripcion), lineaL(static_cast<int>(1.6 * sr)),
      lineaR(static_cast<int>(1.6 * sr)), cRet(fxCoef(0.06, sr)) {}

void EfectoEco::configurar(const Pulso&) {
    beats = divs[fxIndice(p, static_cast<int>(divs.size()))];
}

MarcoFX EfectoEco::postEco(float eL, float eR, float, float) {
    return {eL, eR};
}

void EfectoEco::limpiar() {
    lineaL.limpiar();
    lineaR.limpiar();
    fL.limpiar();
    fR.limpiar();
    hL.limpiar();
    hR.limpiar();
}

// A freshly switched-on echo starts at its delay instead of gliding to it.
void EfectoEco::alActivar(const Pulso& pulso) {
    configurar(pulso);
    retardo = std::min(lineaL.maximo(), static_cast<float>(beats * pulso.muestrasPorBeat));
}

void EfectoEco::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    configurar(pulso);
    // At 120 bpm and 48 kHz, 0.75 beats give 18000 frames.
    const float objetivo =
        std::min(lineaL.maximo(), static_cast<float>(std::max(2.0, beats * pulso.muestrasPorBeat)));
    fL.ajustar(corteLP, qFiltro, srf);
    fR.ajustar(corteLP, qFiltro, srf);
    hL.ajustar(corteHP, 0.707f, srf);
    hR.ajustar(corteHP, 0.707f, srf);
    for (int i = 0; i < n; ++i) {
        const float xL = L[i], xR = R[i];
        retardo += (objetivo - retardo) * cRet;
        float eL = hL.hp(fL.lp(lineaL.leer(retardo)));
        float eR = hR.hp(fR.lp(lineaR.leer(retardo)));
        if (saturar) {
            eL = fxSat(1.3f * eL) * 0.8f;
            eR = fxSat(1.3f * eR) * 0.8f;
        }
        float wL, wR;
        if (pingPong) {
            // The input enters the left line only and the echoes alternate sides.
            wL = (xL + xR) / 2 + realim * eR;
            wR = realim * eL;
        } else {
            wL = xL + realim * eL;
            wR = xR + realim * eR;
        }
        lineaL.escribir(fxSinDen(fxLimitar(wL)));
        lineaR.escribir(fxSinDen(fxLimitar(wR)));
        // The lines are already written here, so reshaping an echo changes what is heard but not
        // what is fed back.
        const MarcoFX o = postEco(eL, eR, xL, xR);
        L[i] = xL + nivel * o.l;
        R[i] = xR + nivel * o.r;
    }
}

} // namespace tarvela
