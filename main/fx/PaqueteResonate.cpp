/*
 * Adds reverberation, gated panning and beat-locked repeats to the two channel buffers. The
 * reverbs and the panner run their own frame loop in procesarHumedo. The slice effects inherit
 * that loop and supply the slice length, the tape position and gain for a new slice, and the gate
 * shape within it. The echoes inherit theirs too: configurar fills in the time, feedback and
 * filter settings, and postEco can reshape the repeats.
 */
#include "fx/PaqueteResonate.h"

#include "fx/ondasFX.h"
#include "fx/utilidadesFX.h"

#include <cmath>

namespace tarvela {

// Reverb

EfectoReverb::EfectoReverb(double sampleRate, const DescripcionFX& descripcion)
    : EfectoBase(sampleRate, descripcion), rev(sr) {
    hL.ajustar(140, 0.707f, srf);
    hR.ajustar(140, 0.707f, srf);
}

void EfectoReverb::limpiar() {
    rev.limpiar();
    hL.limpiar();
    hR.limpiar();
}

void EfectoReverb::procesarHumedo(float* L, float* R, int n, Pulso) {
    // Over p from 0 to 1 the feedback rises from 0.74 to 0.975, staying below 1, while the damping
    // falls from 0.42 to 0.18.
    rev.realim = 0.74f + 0.235f * p;
    rev.amort = 0.42f - 0.24f * p;
    for (int i = 0; i < n; ++i) {
        const float xL = L[i], xR = R[i];
        const MarcoFX r = rev.procesar(hL.hp(xL), hR.hp(xR));
        L[i] = fxLimitar(xL + nivelRev * r.l);
        R[i] = fxLimitar(xR + nivelRev * r.r);
    }
}

// Beatverb

EfectoBeatverb::EfectoBeatverb(double sampleRate)
    : EfectoBase(sampleRate, tipo), rev(sr), cEnv(fxCoef(0.002, sr)) {
    rev.realim = 0.93f;
    rev.amort = 0.25f;
    hL.ajustar(200, 0.707f, srf);
    hR.ajustar(200, 0.707f, srf);
}

void EfectoBeatverb::limpiar() {
    rev.limpiar();
    hL.limpiar();
    hR.limpiar();
}

void EfectoBeatverb::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double periodo = fxDivision(divs, p);
    for (int i = 0; i < n; ++i) {
        const float xL = L[i], xR = R[i];
        const MarcoFX r = rev.procesar(hL.hp(xL), hR.hp(xR));
        const double fase = fxFrac((pulso.beat + i * pulso.beatsPorMuestra) / periodo);
        // With a period of 0.5 beats, beat 3.3 has phase 0.6, so the gain is heading for 0. The
        // smoothing turns the switch into a short fade.
        env += ((fase < 0.55 ? 1.0f : 0.0f) - env) * cEnv;
        L[i] = fxLimitar(xL + 1.4f * env * r.l);
        R[i] = fxLimitar(xR + 1.4f * env * r.r);
    }
}

// Gate panner

EfectoGatePanner::EfectoGatePanner(double sampleRate)
    : EfectoBase(sampleRate, tipo), cEnv(fxCoef(0.0015, sr)) {}

void EfectoGatePanner::alActivar(const Pulso&) {
    // Both sides start open, so the side that should be silent fades out after activation.
    gL = gR = 1;
}

void EfectoGatePanner::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double periodo = fxDivision(divs, p);
    for (int i = 0; i < n; ++i) {
        const double d = (pulso.beat + i * pulso.beatsPorMuestra) / periodo;
        // Parity of the step on the grid, negative steps included (step -1 is odd).
        const bool impar = (fxPiso(d) & 1) != 0;
        const bool abierto = fxFrac(d) < 0.8;
        // With steps of 0.25 beats, beat 1.3 gives d = 5.2: step 5 is odd and its fraction is
        // below 0.8, so only the right side opens.
        gL += ((abierto && !impar ? 1.0f : 0.0f) - gL) * cEnv;
        gR += ((abierto && impar ? 1.0f : 0.0f) - gR) * cEnv;
        const float xL = L[i], xR = R[i];
        const float mono = 0.2f * (xL + xR);
        // A sound present only on the left still reaches an open right side at 1.25 * 0.2 = 0.25
        // of its level. Equal channels come out at 1.25.
        L[i] = 1.25f * gL * (0.6f * xL + mono);
        R[i] = 1.25f * gR * (0.6f * xR + mono);
    }
}

// Gate masher

double EfectoGateMasher::tamTrozo() {
    return fxDivision(divs, p);
}

void EfectoGateMasher::nuevoTrozo(int64_t indice, double muestras) {
    const int64_t b = fxMod(indice, 4);
    // The distance back grows with the position in the group, so the copies all start at the same
    // audio. With slices of 3000 frames, slice 6 has b = 2 and goes back 6000, to the start of
    // slice 4.
    cinta.irA(static_cast<double>(b) * muestras);
    gTrozo = b == 0 ? 1.0f : 0.9f;
}

float EfectoGateMasher::puerta(float x) {
    return x < 0.62f ? 1.0f : 0.0f;
}

// Sweep delay

void EfectoSweepDelay::configurar(const Pulso& pulso) {
    beats = fxDivision(misDivs, p);
    const float f = fxExp(350, 7000, fxCampana(fxFrac(pulso.beat / 8)));
    corteLP = f;
    // Tying the high-pass to the low-pass keeps the band equally wide as a ratio, from 105 to 350
    // Hz at the bottom and from 2100 to 7000 Hz at the top.
    corteHP = 0.3f * f;
    qFiltro = 1.6f;
    realim = 0.5f;
    nivel = 1.0f;
}

// Stutter delay

void EfectoStutterDelay::alActivar(const Pulso& pulso) {
    // The base goes first so that its own activation cannot undo the gains set here. The repeats
    // stay muted until nuevoTrozo gives them a level.
    EfectoTrozos::alActivar(pulso);
    vivo = 1;
    gTrozo = 0;
}

double EfectoStutterDelay::tamTrozo() {
    return fxDivision(divs, p);
}

void EfectoStutterDelay::nuevoTrozo(int64_t indice, double muestras) {
    // The divisions give 16, 8, 4 or 2 slices per beat, and d is the position within that beat.
    const int64_t porBeat = std::lround(1 / tamTrozo());
    const int64_t d = fxMod(indice, porBeat >= 3 ? porBeat : 2);
    if (d == 0) {
        gTrozo = 0;
        cinta.irA(0);
    } else {
        // The gains run 0.85, 0.68, 0.544 and so on, while the head goes back d slices to reach
        // the beat's first one again.
        gTrozo = 0.85f * std::pow(0.8f, static_cast<float>(d - 1));
        cinta.irA(static_cast<double>(d) * muestras);
    }
}

float EfectoStutterDelay::puerta(float x) {
    return x < 0.85f ? 1.0f : 0.0f;
}

// Quack delay

void EfectoQuackDelay::configurar(const Pulso&) {
    beats = fxDivision(misDivs, p);
    realim = 0.55f;
    corteLP = 6000;
    corteHP = 150;
    nivel = 1.0f;
}

MarcoFX EfectoQuackDelay::postEco(float eL, float eR, float xL, float xR) {
    // Half of the left echo counts towards the level, so loud repeats help hold the filter open
    // after the playing stops.
    const float v = std::fabs(xL) + std::fabs(xR) + 0.5f * std::fabs(eL);
    envQ += (v - envQ) * (v > envQ ? 0.004f : 0.0002f); // fast rise, slow fall
    if (++cuenta == 8) {
        cuenta = 0;
        // The cap is reached at envQ = 0.625, which keeps the cutoff from passing 3200 Hz.
        const float f = fxExp(320, 3200, std::fmin(1.0f, 1.6f * envQ));
        wL.ajustar(f, 5, srf);
        wR.ajustar(f, 5, srf);
    }
    return {fxLimitar(1.9f * wL.bp(eL)), fxLimitar(1.9f * wR.bp(eR))};
}

// The band-passes keep their tuning and the frame count.
void EfectoQuackDelay::limpiar() {
    EfectoEco::limpiar();
    wL.limpiar();
    wR.limpiar();
    envQ = 0;
}

} // namespace tarvela
