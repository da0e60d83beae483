/*
 * Sums the input with an all-pass chain per channel. Coefficients are computed once per block from
 * the beat and ramped frame by frame, since a tangent per frame would cost more.
 */
#include "fx/EfectoPhaser.h"

#include "fx/utilidadesFX.h"

#include <cmath>

namespace tarvela {

EfectoPhaser::EfectoPhaser(double sampleRate, const DescripcionFX& descripcion)
    : EfectoBase(sampleRate, descripcion), cadL(16), cadR(16) {
    // Six of the sixteen allocated stages run; the chain caps etapas at its capacity.
    cadL.etapas = cadR.etapas = 6;
}

void EfectoPhaser::limpiar() {
    cadL.limpiar();
    cadR.limpiar();
}

double EfectoPhaser::periodo() const {
    return divs[fxIndice(p, static_cast<int>(divs.size()))];
}

float EfectoPhaser::coefEn(double periodos) const {
    const float lfo = 0.5f - 0.5f * std::cos(fxDosPi * static_cast<float>(fxFrac(periodos)));
    return FXCadenaPasatodo::coef(fxExp(fMin, fMax, lfo), srf);
}

// The sweep starts where the beat is, without a jump.
void EfectoPhaser::alActivar(const Pulso& pulso) {
    cL = cR = coefEn(pulso.beat / periodo());
}

void EfectoPhaser::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    // The target is taken at the middle of the block, hence half of n.
    const double b = (pulso.beat + 0.5 * n * pulso.beatsPorMuestra) / periodo();
    const float objL = coefEn(b), objR = coefEn(b + desfase);
    // Counting from 1 makes the last frame land on the target, where the next block's ramp starts.
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float xL = L[i - 1], xR = R[i - 1];
        const float yL = cadL.procesar(xL, cL + (objL - cL) * t, realim);
        const float yR = cadR.procesar(xR, cR + (objR - cR) * t, realim);
        L[i - 1] = fxLimitar(0.7f * (xL + yL));
        R[i - 1] = fxLimitar(0.7f * (xR + yR));
    }
    cL = objL;
    cR = objR;
}

} // namespace tarvela
