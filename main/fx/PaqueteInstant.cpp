/*
 * Presets of the echo, flanger and crusher that overwrite inherited fields, in configurar where
 * the control matters to a value, plus one effect with a loop of its own. That loop reads the
 * slice tape backwards into two delay lines, which also feed each other.
 */
#include "fx/PaqueteInstant.h"

#include "fx/ondasFX.h"
#include "fx/utilidadesFX.h"

#include <algorithm>

namespace tarvela {

void EfectoAbsorb::configurar(const Pulso&) {
    beats = 0.5;
    realim = 0.62f;
    corteLP = fxExp(3500, 450, p);
    corteHP = 60;
    nivel = 0.85f;
}

void EfectoDrift::configurar(const Pulso&) {
    beats = 0.75;
    realim = 0.6f;
    corteHP = fxExp(350, 3500, p);
    corteLP = 14000;
    nivel = 0.85f;
}

EfectoSway::EfectoSway(double sampleRate) : EfectoFlanger(sampleRate, tipo) {
    realim = 0.5f;
    minMs = 0.8f;
    maxMs = 7.0f;
    desfase = 0.5;
    divs = divsSway;
}

EfectoCrush::EfectoCrush(double sampleRate) : EfectoCrusher(sampleRate, tipo) {
    bitsMax = 8;
    bitsMin = 3;
    factorMax = 30;
}

void EfectoPunch::configurar(const Pulso&) {
    beats = 0.25;
    // The control at 0.5 gives a feedback of 0.875.
    realim = 0.8f + 0.15f * p;
    saturar = true;
    corteLP = 5000;
    corteHP = 180;
    nivel = 0.9f;
}

// Twist

EfectoTwist::EfectoTwist(double sampleRate)
    : EfectoTrozos(sampleRate, tipo), eL(static_cast<int>(1.6 * sr)),
      eR(static_cast<int>(1.6 * sr)), cRet(fxCoef(0.06, sr)) {}

void EfectoTwist::limpiar() {
    EfectoTrozos::limpiar();
    eL.limpiar();
    eR.limpiar();
}

float EfectoTwist::retardoObjetivo(const Pulso& pulso) const {
    // At 48 kHz the lines reach 131064 frames, so a one-beat slice is capped only below about 22
    // beats per minute.
    return std::min(static_cast<float>(fxDivision(divs, p) * pulso.muestrasPorBeat), eL.maximo());
}

// The echo starts at its delay instead of gliding to it.
void EfectoTwist::alActivar(const Pulso& pulso) {
    EfectoTrozos::alActivar(pulso);
    retardo = retardoObjetivo(pulso);
}

void EfectoTwist::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double d = fxDivision(divs, p);
    const float objetivo = retardoObjetivo(pulso);
    for (int i = 0; i < n; ++i) {
        const int64_t k = fxPiso((pulso.beat + i * pulso.beatsPorMuestra) / d);
        // With half-beat slices, beat 3.2 is in slice 6 and beat 3.5 opens slice 7, where the tape
        // turns backwards again.
        if (k != ultimo) {
            ultimo = k;
            cinta.saltar(0, -1);
        }
        const float xL = L[i], xR = R[i];
        cinta.escribir(xL, xR);
        const MarcoFX rev = cinta.leer();
        // Gliding keeps the read point from jumping when the control or tempo changes.
        retardo += (objetivo - retardo) * cRet;
        // Both lines are read before either is written, so each side receives the other's echo
        // from the same instant.
        const float a = eL.leer(retardo), b = eR.leer(retardo);
        // The crossed feedback makes repeats swap sides, at half the level each time.
        eL.escribir(fxSinDen(fxLimitar(0.5f * b + 0.8f * rev.l)));
        eR.escribir(fxSinDen(fxLimitar(0.5f * a + 0.8f * rev.r)));
        L[i] = fxLimitar(0.55f * a + 0.2f * xL + 0.8f * rev.l);
        R[i] = fxLimitar(0.55f * b + 0.2f * xR + 0.8f * rev.r);
    }
}

} // namespace tarvela
