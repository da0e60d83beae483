/*
 * Turns the beat position and the control p into sweeps and distortions written over the input
 * buffers. The vowel and wobble effects take their LFO once per block, at the beat of its middle,
 * and hold the filter settings for all its frames, while the scratcher moves its phase frame by
 * frame. The wobble gets its phase through the virtual faseLFO, so the beatwobble changes only the
 * rhythm. Filter memories, lag and held values carry over between blocks.
 */
#include "fx/PaqueteWarp.h"

#include "fx/ondasFX.h"
#include "fx/utilidadesFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela {

// Deep phaser

EfectoDeepPhaser::EfectoDeepPhaser(double sampleRate) : EfectoPhaser(sampleRate, tipo) {
    cadL.etapas = cadR.etapas = 12;
    fMin = 90;
    fMax = 7000;
    realim = 0.62f;
    desfase = 0.25;
    divs = divsHondo;
}

// Vowel LFO

void EfectoVowelLFO::limpiar() {
    for (int k = 0; k < 3; ++k) {
        fl[k].limpiar();
        fr[k].limpiar();
    }
}

void EfectoVowelLFO::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double fase =
        fxFrac((pulso.beat + 0.5 * n * pulso.beatsPorMuestra) / fxDivision(divs, p));
    const float triangulo = static_cast<float>(fase < 0.5 ? 2 * fase : 2 - 2 * fase);
    const float c = 4 * triangulo;
    // At phase 0.5 c reaches 4; the cap keeps segment 3 with x = 1, so the last read is entry 14
    // of the table. Phase 0.3 gives c = 2.4, which is 0.4 of the way from vowel 2 to vowel 3.
    const int v = std::min(static_cast<int>(c), 3);
    const float x = c - static_cast<float>(v);
    for (int k = 0; k < 3; ++k) {
        const float f = fxExp(formantes[3 * v + k], formantes[3 * v + 3 + k], x);
        fl[k].ajustar(f, qs[k], srf);
        fr[k].ajustar(f, qs[k], srf);
    }
    const auto formar = [&](std::array<FXSVF, 3>& filtros, float x) {
        const float y = ganancias[0] * filtros[0].bp(x) + ganancias[1] * filtros[1].bp(x) +
                        ganancias[2] * filtros[2].bp(x);
        return fxLimitar(0.08f * x + 2 * y);
    };
    for (int i = 0; i < n; ++i) {
        L[i] = formar(fl, L[i]);
        R[i] = formar(fr, R[i]);
    }
}

// Wobble

double EfectoWobble::faseLFO(double beat) {
    return fxFrac(beat / fxDivision(divs, p));
}

void EfectoWobble::limpiar() {
    fL.limpiar();
    fR.limpiar();
}

void EfectoWobble::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double fase = faseLFO(pulso.beat + 0.5 * n * pulso.beatsPorMuestra);
    const float corte = fxExp(70, 3800, fxCampana(fase));
    fL.ajustar(corte, 5, srf);
    fR.ajustar(corte, 5, srf);
    for (int i = 0; i < n; ++i) {
        // Saturating first bounds what enters the resonant filter to ±1; the limiter then rounds
        // off the peaks that the resonance adds.
        L[i] = fxLimitar(0.9f * fL.lp(fxSat(1.5f * L[i])));
        R[i] = fxLimitar(0.9f * fR.lp(fxSat(1.5f * R[i])));
    }
}

// Beatwobble

double EfectoBeatwobble::faseLFO(double beat) {
    const double piso = std::floor(beat);
    const int64_t fila = fxIndice(p, 3);
    // With p = 0.5 and beat 10.25, row 1 and beat 2 pick a period of 1/6, and 0.25 / (1/6) = 1.5
    // leaves phase 0.5.
    const int64_t golpe = fxMod(fxPiso(piso), 8); // 0 … 7 before the grid's first beat too
    return fxFrac((beat - piso) / patrones[8 * fila + golpe]);
}

// Scratcher

EfectoScratcher::EfectoScratcher(double sampleRate)
    : EfectoTrozos(sampleRate, tipo), cLag(1 - std::exp(-1 / (0.002 * sr))) {}

void EfectoScratcher::alActivar(const Pulso& pulso) {
    EfectoTrozos::alActivar(pulso);
    lag = 0;
}

// Reads the tape directly instead of cutting slices; the tape keeps recording every frame.
void EfectoScratcher::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double d = fxDivision(divs, p);
    // The swing grows by at most 0.42 * pi, about 1.32 frames per frame, whatever the division, so
    // the reading briefly runs backwards.
    const double amplitud = 0.42 * d * pulso.muestrasPorBeat;
    for (int i = 0; i < n; ++i) {
        const double fase = fxFrac((pulso.beat + i * pulso.beatsPorMuestra) / d);
        // Written before the read, so that a lag of 0 gives this very frame.
        cinta.escribir(L[i], R[i]);
        // The 2 ms smoothing turns a jump of the target, as when p picks another division, into a
        // quick glide.
        lag += (amplitud * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * fase)) - lag) * cLag;
        const MarcoFX y = cinta.muestra(static_cast<double>(cinta.w - 1) - lag);
        L[i] = y.l;
        R[i] = y.r;
    }
}

// Reactor

EfectoReactor::EfectoReactor(double sampleRate) : EfectoBase(sampleRate, tipo) {
    tL.ajustar(9000, 0.7f, srf);
    tR.ajustar(9000, 0.7f, srf);
}

void EfectoReactor::limpiar() {
    tL.limpiar();
    tR.limpiar();
}

void EfectoReactor::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double vaiven = std::sin(2 * std::numbers::pi * fxFrac(0.5 * pulso.beat));
    const double incremento = std::exp2(0.35 * vaiven) * fxExp(40, 1600, p) / sr;
    for (int i = 0; i < n; ++i) {
        fase += incremento;
        // One subtraction is enough: the rate stays below about 2040 Hz, far less than a cycle per
        // frame.
        if (fase >= 1) fase -= 1;
        // m runs from -0.4 to 1, so the polarity flips around the trough.
        const float m = 0.3f + 0.7f * static_cast<float>(std::sin(2 * std::numbers::pi * fase));
        L[i] = fxLimitar(0.8f * tL.lp(fxSat(2.5f * m * L[i])));
        R[i] = fxLimitar(0.8f * tR.lp(fxSat(2.5f * m * R[i])));
    }
}

// Deformer

void EfectoDeformer::limpiar() {
    hL = hR = 0;
    fase = 1;
}

void EfectoDeformer::procesarHumedo(float* L, float* R, int n, Pulso) {
    // At p = 0 full scale lands on the sine's first peak and nothing folds; at p = 1 it spans 9
    // quarter turns.
    const float pliegue = (8 * p + 1) * 3.1415925f / 2;
    const float avance = 1 / (9 * p * p + 1);
    for (int i = 0; i < n; ++i) {
        fase += avance;
        if (fase >= 1) {
            // Keeping the remainder makes fractional holds average out: p = 0.5 takes a new frame
            // every 3.25 frames.
            fase -= 1;
            hL = std::sin(fxLimitar(L[i]) * pliegue);
            hR = std::sin(fxLimitar(R[i]) * pliegue);
        }
        L[i] = 0.75f * hL;
        R[i] = 0.75f * hR;
    }
}

} // namespace tarvela
