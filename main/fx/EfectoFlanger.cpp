/*
 * Mixes the input with a short modulated delay of itself. The sweep is computed from the beat only
 * at the two ends of a block and interpolated between them, while the delay lines and the feedback
 * samples carry over from block to block.
 */
#include "fx/EfectoFlanger.h"

#include "fx/utilidadesFX.h"

namespace tarvela {

EfectoFlanger::EfectoFlanger(double sampleRate, const DescripcionFX& descripcion)
    : EfectoBase(sampleRate, descripcion), lL(static_cast<int>(0.03 * sr)),
      lR(static_cast<int>(0.03 * sr)) {}

void EfectoFlanger::limpiar() {
    lL.limpiar();
    lR.limpiar();
    fbL = fbR = 0;
}

MarcoFX EfectoFlanger::retardos(double beat) const {
    const double periodo = divs[fxIndice(p, static_cast<int>(divs.size()))];
    const float dMin = minMs * 0.001f * srf, dMax = maxMs * 0.001f * srf;
    const auto barrido = [&](double fase) {
        // Squaring the triangle makes the sweep linger at short delays. At phase 0.25, t is 0.5
        // and the default delay is 0.4 + 4.1 * 0.25 = 1.425 ms.
        const float t = static_cast<float>(fase < 0.5 ? 2 * fase : 2 - 2 * fase);
        return dMin + (dMax - dMin) * t * t;
    };
    return {barrido(fxFrac(beat / periodo)), barrido(fxFrac(beat / periodo + desfase))};
}

void EfectoFlanger::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const MarcoFX inicio = retardos(pulso.beat);
    const MarcoFX fin = retardos(pulso.beat + n * pulso.beatsPorMuestra);
    const auto canal = [&](float& x, FXLinea& linea, float& fb, float d) {
        linea.escribir(fxSinDen(x + realim * fb));
        const float y = linea.leerH(d + 2);
        fb = fxLimitar(y);
        x = fxLimitar(0.6f * (x + y));
    };
    for (int w = 0; w < n; ++w) {
        const float t = static_cast<float>(w) / static_cast<float>(n);
        canal(L[w], lL, fbL, inicio.l + (fin.l - inicio.l) * t);
        canal(R[w], lR, fbR, inicio.r + (fin.r - inicio.r) * t);
    }
}

} // namespace tarvela
