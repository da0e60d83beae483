/*
 * Multiplies the audio by a smoothed gain that is recomputed from the beat position on each frame.
 */
#include "fx/EfectoGate.h"

#include "fx/utilidadesFX.h"

namespace tarvela {

EfectoGate::EfectoGate(double sampleRate, const DescripcionFX& descripcion)
    : EfectoBase(sampleRate, descripcion), cEnv(fxCoef(0.0012, sr)) {}

void EfectoGate::alActivar(const Pulso&) {
    env = 1;
}

void EfectoGate::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double periodo = divs[fxIndice(p, static_cast<int>(divs.size()))];
    for (int i = 0; i < n; ++i) {
        // With a period of 0.25, beat 1.05 gives phase 0.2, open by default; beat 1.2 gives 0.8,
        // closed.
        const double fase = fxFrac((pulso.beat + i * pulso.beatsPorMuestra) / periodo);
        const float objetivo = fase < ciclo ? 1.0f : piso;
        env += (objetivo - env) * cEnv;
        L[i] *= env;
        R[i] *= env;
    }
}

} // namespace tarvela
