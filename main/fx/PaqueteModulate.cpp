/*
 * Implements effects that modulate sound through delay, filtering or gain, overwriting the two
 * channel buffers in place. A call to procesarHumedo turns the control p and, for the beat-locked
 * effects, the beat position into delays, cutoffs or gains. Some of these are held for a whole
 * block, some are ramped across it and others follow the grid frame by frame. State carried
 * between blocks keeps the joins continuous, and the alActivar overrides reset it so that a newly
 * started effect does not continue from stale values.
 */
#include "fx/PaqueteModulate.h"

#include "fx/ondasFX.h"
#include "fx/utilidadesFX.h"

#include <cmath>
#include <numbers>

namespace tarvela {

// Space flanger

EfectoSpaceFlanger::EfectoSpaceFlanger(double sampleRate)
    : EfectoFlanger(sampleRate, tipo), rev(sr) {
    // These settings belong to the EfectoFlanger base, so they can only be assigned here, once its
    // constructor has run.
    desfase = 0.25;
    realim = 0.72f;
    minMs = 0.6f;
    maxMs = 6.5f;
    divs = divsEspacio;
    rev.realim = 0.87f;
    rev.amort = 0.3f;
}

void EfectoSpaceFlanger::limpiar() {
    EfectoFlanger::limpiar();
    rev.limpiar();
}

// The base first leaves the flanged sound in L and R, and the loop feeds that result to the
// reverberator. Calling it after the loop would flange the reverberation instead.
void EfectoSpaceFlanger::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    EfectoFlanger::procesarHumedo(L, R, n, pulso);
    for (int i = 0; i < n; ++i) {
        const MarcoFX r = rev.procesar(L[i], R[i]);
        L[i] = fxLimitar(L[i] + 0.4f * r.l);
        R[i] = fxLimitar(R[i] + 0.4f * r.r);
    }
}

// Filter machine

void EfectoFilterMachine::limpiar() {
    fL.limpiar();
    fR.limpiar();
}

void EfectoFilterMachine::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    // The filters are tuned once per block, for the beat position at its middle. With 480 frames,
    // 24000 frames per beat and a division of 1, a block starting at beat 2 uses phase 0.01.
    const double fase =
        fxFrac((pulso.beat + 0.5 * n * pulso.beatsPorMuestra) / fxDivision(divs, p));
    const float corte = fxExp(180, 7000, fxCampana(fase));
    fL.ajustar(corte, 4.5f, srf);
    fR.ajustar(corte, 4.5f, srf);
    for (int i = 0; i < n; ++i) {
        L[i] = fxLimitar(0.8f * fL.lp(L[i]));
        R[i] = fxLimitar(0.8f * fR.lp(R[i]));
    }
}

// Zeitgeist

EfectoZeitgeist::EfectoZeitgeist(double sampleRate)
    : EfectoBase(sampleRate, tipo), lL(static_cast<int>(0.05 * sr)),
      lR(static_cast<int>(0.05 * sr)) {}

void EfectoZeitgeist::limpiar() {
    lL.limpiar();
    lR.limpiar();
}

void EfectoZeitgeist::alActivar(const Pulso&) {
    listo = false;
}

void EfectoZeitgeist::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    // The targets belong to the end of the block, because the ramp below reaches them on its last
    // frame.
    const double fin = pulso.beat + n * pulso.beatsPorMuestra;
    const float hondo = 5.5f * p + 0.6f; // ms
    std::array<float, voces> objetivo;
    for (int k = 0; k < voces; ++k) {
        // Voices 0 and 4, mixed at 0.6 against 0.25 for the others, get the narrower sweep.
        const float barrido = (k % 4 == 0 ? 0.3f : 0.5f) * hondo;
        const float lfo =
            static_cast<float>(std::sin(2 * std::numbers::pi * (fin / periodos[k] + fases[k])));
        // Since lfo stays within -1 and 1, the sweep only lengthens the base delay. At p = 1 hondo
        // is 6.1 ms, so voice 7 moves between 21 and 27.1 ms, inside the 50 ms line.
        objetivo[k] = (base[k] + barrido * (1 + lfo)) * srf * 0.001f;
    }
    // With no earlier end point to start from, the first block runs at constant delays.
    if (!listo) {
        d0 = objetivo;
        listo = true;
    }
    std::array<float, voces> v;
    for (int i = 1; i <= n; ++i) {
        // Counting from 1 makes t exactly 1 on the last frame, which is where the next block's
        // ramp begins, so the delays do not step at the join.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float xL = L[i - 1], xR = R[i - 1];
        lL.escribir(xL);
        lR.escribir(xR);
        for (int k = 0; k < voces; ++k)
            v[k] = (k < 4 ? lL : lR).leerH(d0[k] + (objetivo[k] - d0[k]) * t);
        L[i - 1] = fxLimitar(0.15f * xL + 0.25f * (v[1] + v[2] + v[3]) + 0.6f * v[0]);
        R[i - 1] = fxLimitar(0.15f * xR + 0.25f * (v[5] + v[6] + v[7]) + 0.6f * v[4]);
    }
    d0 = objetivo;
}

// Tonalizer

namespace {
// A std::array cannot hand one constructor argument to all its elements, so the lines are written
// out one by one.
std::array<FXLinea, 6> seisLineas(int muestras) {
    return {FXLinea(muestras), FXLinea(muestras), FXLinea(muestras),
            FXLinea(muestras), FXLinea(muestras), FXLinea(muestras)};
}
} // namespace

EfectoTonalizer::EfectoTonalizer(double sampleRate)
    : EfectoBase(sampleRate, tipo), lineas(seisLineas(static_cast<int>(sr / 30))) {
    // These periods are not used as they stand: listo starts false, so the first block replaces
    // them.
    ret.fill(100);
}

void EfectoTonalizer::limpiar() {
    for (FXLinea& l : lineas)
        l.limpiar();
    lp.fill(0);
}

void EfectoTonalizer::alActivar(const Pulso&) {
    listo = false;
}

void EfectoTonalizer::procesarHumedo(float* L, float* R, int n, Pulso) {
    const float semitonos = static_cast<float>(std::lround(36 * p));
    // The control snaps to whole semitones: p = 0.5 gives 18 of them and a root near 185 Hz. The
    // longest period, sr / 65.406 frames at p = 0, fits the sr / 30 frames of the lines.
    const float raiz = 65.406f * std::exp2(semitonos / 12);
    for (int j = 0; j < 3; ++j) {
        const float t = srf / (razones[j] * raiz);
        if (!listo) ret[j] = ret[j + 3] = t;
        // The glide closes 15 % of the gap per block, so its duration depends on the block length.
        // From 100 towards 200 frames it reaches 115, then 127.75.
        ret[j] += (t - ret[j]) * 0.15f;
        ret[j + 3] += (1.003f * t - ret[j + 3]) * 0.15f;
    }
    listo = true;
    // Runs one comb for one frame: reads it a period back, damps that value and writes it back
    // with a little input. The factor 0.93 makes the ringing die away, and the low-pass makes its
    // highs die sooner. The caller hears the undamped value.
    const auto peine = [&](int j, float x) {
        const float a = lineas[j].leer(ret[j]);
        lp[j] = fxSinDen(lp[j] + 0.45f * (a - lp[j]));
        lineas[j].escribir(fxLimitar(0.93f * lp[j] + 0.09f * x));
        return a;
    };
    for (int i = 0; i < n; ++i) {
        const float xL = L[i], xR = R[i];
        float sL = 0, sR = 0;
        for (int j = 0; j < 3; ++j) {
            sL += peine(j, xL);
            sR += peine(j + 3, xR);
        }
        L[i] = fxLimitar(0.8f * sL + 0.35f * xL);
        R[i] = fxLimitar(0.8f * sR + 0.35f * xR);
    }
}

// Magnetizer

EfectoMagnetizer::EfectoMagnetizer(double sampleRate, const DescripcionFX& descripcion)
    : EfectoBase(sampleRate, descripcion), lL(static_cast<int>(0.03 * sr)),
      lR(static_cast<int>(0.03 * sr)) {
    bL.ajustar(110, 0.8f, srf);
    bR.ajustar(110, 0.8f, srf);
}

void EfectoMagnetizer::limpiar() {
    lL.limpiar();
    lR.limpiar();
    tL.limpiar();
    tR.limpiar();
    bL.limpiar();
    bR.limpiar();
}

void EfectoMagnetizer::alActivar(const Pulso&) {
    dAnt = 0;
}

void EfectoMagnetizer::procesarHumedo(float* L, float* R, int n, Pulso) {
    const float b = 6 * p + 1;
    // The make-up gain shrinks as fxSat(b) grows, giving back part of the level added by the drive
    // b.
    const float k = 1 / (0.4f * fxSat(b) + 0.6f);
    tL.ajustar(15000 - 8000 * p, 0.6f, srf);
    tR.ajustar(15000 - 8000 * p, 0.6f, srf);
    // Advancing by n / sr keeps wow at 0.55 Hz and flutter at 7.3 Hz for any block length, whereas
    // the random drift takes one step per block.
    fase1 = fxFrac(fase1 + 0.55 * n / sr);
    fase2 = fxFrac(fase2 + 7.3 * n / sr);
    deriva += (azar.bip() - deriva) * 0.02f;
    const float ms = (0.65f * p + 0.35f) *
                         (0.5f * deriva + 1.8f * std::sin(fxDosPi * static_cast<float>(fase1))) +
                     3.2f + 0.08f * std::sin(fxDosPi * static_cast<float>(fase2));
    const float objetivo = ms * srf * 0.001f;
    // Zero marks the first block after activation. Starting at the target avoids a pitch swoop
    // from no delay.
    if (dAnt == 0) dAnt = objetivo;
    for (int i = 1; i <= n; ++i) {
        const float d = dAnt + (objetivo - dAnt) * static_cast<float>(i) / static_cast<float>(n);
        lL.escribir(L[i - 1]);
        lR.escribir(R[i - 1]);
        const float xL = fxSat(lL.leerH(d) * b) * k;
        const float xR = fxSat(lR.leerH(d) * b) * k;
        L[i - 1] = fxLimitar(tL.lp(xL) + 0.25f * bL.lp(xL));
        R[i - 1] = fxLimitar(tR.lp(xR) + 0.25f * bR.lp(xR));
    }
    dAnt = objetivo;
}

// Tremolizer

EfectoTremolizer::EfectoTremolizer(double sampleRate)
    : EfectoBase(sampleRate, tipo), cEnv(fxCoef(0.001, sr)) {}

void EfectoTremolizer::alActivar(const Pulso&) {
    g = 1;
}

void EfectoTremolizer::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double periodo = fxDivision(divs, p);
    for (int i = 0; i < n; ++i) {
        // The phase comes from the beat position and is not accumulated, so it cannot drift off
        // the grid between blocks.
        const double fase = fxFrac((pulso.beat + i * pulso.beatsPorMuestra) / periodo);
        // The gain chases its target, so an activation in mid-cycle glides down from 1 instead of
        // jumping.
        g += (1 - 0.92f * fxCampana(fase) - g) * cEnv;
        L[i] *= g;
        R[i] *= g;
    }
}

} // namespace tarvela
