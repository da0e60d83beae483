#include "fx/PaqueteJuggle.h"

#include "fx/ondasFX.h"
#include "fx/utilidadesFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela {

// Looper

// The loop starts on the last grid point, or on the next one when the control was pressed
// late in the grid unit; the tape keeps recording until the loop (and a margin for the
// crossfade) is captured.
void EfectoLooper::alActivar(const Pulso& pulso) {
    EfectoTrozos::alActivar(pulso);
    const double d = fxDivision(divs, p);
    largo = std::min(d * pulso.muestrasPorBeat, cinta.maxRetardo - 0.3 * sr);
    const double u = std::min(d, 1.0) * pulso.muestrasPorBeat;
    const double f = fxFrac(pulso.beat / std::min(d, 1.0));
    const double w = static_cast<double>(cinta.w);
    inicio = f < 0.75 ? w - u * f : w + u * (1 - f);
    congeladoEn = static_cast<int64_t>(std::ceil(inicio + largo)) + margen;
}

void EfectoLooper::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double d = fxDivision(divs, p);
    for (int i = 0; i < n; ++i) {
        if (cinta.w < congeladoEn) cinta.escribir(L[i], R[i]);
        if (cinta.pos >= inicio + largo) {
            // A shorter control shortens the loop; a longer one cannot reach past what
            // was captured.
            const double capturado = static_cast<double>(congeladoEn - margen) - inicio;
            largo = std::max(64.0, std::min(capturado, d * pulso.muestrasPorBeat));
            cinta.saltarA(inicio, 1);
        }
        const MarcoFX y = cinta.leer();
        L[i] = y.l;
        R[i] = y.r;
    }
}

// Complexer

double EfectoComplexer::tamTrozo() {
    return fxDivision(divs, p);
}

void EfectoComplexer::nuevoTrozo(int64_t indice, double muestras) {
    const int64_t b = fxMod(indice, 8);
    cinta.irA(muestras * static_cast<double>(b - patron[b]));
}

// Uhnk uhnk

EfectoUhnkUhnk::EfectoUhnkUhnk(double sampleRate)
    : EfectoBase(sampleRate, tipo), cEnv(fxCoef(0.0015, sr)) {
    bL.ajustar(90, 0.7f, srf);
    bR.ajustar(90, 0.7f, srf);
}

void EfectoUhnkUhnk::limpiar() {
    bL.limpiar();
    bR.limpiar();
}

void EfectoUhnkUhnk::alActivar(const Pulso&) {
    g = 1;
}

// Each beat starts at 1 - k and recovers to 1 by 0.6 of the beat.
void EfectoUhnkUhnk::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const float k = 0.42f * p + 0.55f;
    for (int i = 0; i < n; ++i) {
        const float fase = static_cast<float>(fxFrac(pulso.beat + i * pulso.beatsPorMuestra));
        const float e = std::max(0.0f, 1 - fase / 0.6f);
        g += (1 - k * e * e - g) * cEnv;
        L[i] = fxLimitar((L[i] + 0.3f * bL.lp(L[i])) * g);
        R[i] = fxLimitar((R[i] + 0.3f * bR.lp(R[i])) * g);
    }
}

// Bass gun

EfectoBassGun::EfectoBassGun(double sampleRate) : EfectoTrozos(sampleRate, tipo) {
    vL.ajustar(160, 0.707f, srf);
    vR.ajustar(160, 0.707f, srf);
    sL.ajustar(160, 0.9f, srf);
    sR.ajustar(160, 0.9f, srf);
}

void EfectoBassGun::limpiar() {
    EfectoTrozos::limpiar();
    vL.limpiar();
    vR.limpiar();
    sL.limpiar();
    sR.limpiar();
}

// Slice 0 of each group of four plays live, the other three repeat it; only its bass is
// heard, gated and saturated, under the live highs.
void EfectoBassGun::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double d = fxDivision(divs, p);
    const double largo = d * pulso.muestrasPorBeat;
    for (int i = 0; i < n; ++i) {
        const double x = (pulso.beat + i * pulso.beatsPorMuestra) / d;
        const int64_t k = fxPiso(std::floor(x));
        if (k != ultimo) {
            ultimo = k;
            const int64_t b = fxMod(k, 4);
            cinta.irA(static_cast<double>(b) * largo);
            gTrozo = b == 0 ? 1.0f : 0.95f;
        }
        const float xL = L[i], xR = R[i];
        cinta.escribir(xL, xR);
        const MarcoFX y = cinta.leer();
        env += ((fxFrac(x) < 0.8 ? gTrozo : 0.0f) - env) * cEnv;
        L[i] = fxLimitar((xL - vL.lp(xL)) + 0.9f * fxSat(2.4f * env * sL.lp(y.l)));
        R[i] = fxLimitar((xR - vR.lp(xR)) + 0.9f * fxSat(2.4f * env * sR.lp(y.r)));
    }
}

// Wake up

void EfectoWakeUp::limpiar() {
    fL.limpiar();
    fR.limpiar();
}

void EfectoWakeUp::alActivar(const Pulso&) {
    prog = 0;
    limpiar();
}

void EfectoWakeUp::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double duracion = fxDivision(compases, p) * 4 * pulso.muestrasPorBeat;
    prog = std::min(1.0, prog + n / duracion);
    const float pr = static_cast<float>(prog);
    const float corte = fxExp(25, 2800, static_cast<float>(std::pow(prog, 1.6)));
    const float q = 0.7f + 2.6f * pr;
    fL.ajustar(corte, q, srf);
    fR.ajustar(corte, q, srf);
    // Makes up for the resonance as Q rises.
    const float g = (1 + 0.5f * pr) / (1 + 0.35f * 2.6f * pr * pr);
    for (int i = 0; i < n; ++i) {
        L[i] = fxLimitar(fL.hp(L[i]) * g);
        R[i] = fxLimitar(fR.hp(R[i]) * g);
    }
}

// Chromatic

void EfectoChromatic::limpiar() {
    tr.limpiar();
}

void EfectoChromatic::alActivar(const Pulso&) {
    razon = 1;
    gT = 0;
}

void EfectoChromatic::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const float salto = static_cast<float>(fxIndice(p, 3) + 1); // semitones per step
    const float semitonos = salto * secuencia[fxMod(fxPiso(pulso.beat), 8)];
    const float r = std::exp2(semitonos / 12);
    razon += (r - razon) * 0.35f;
    if (std::fabs(razon - r) < 1e-4f) razon = r;
    tr.razon = razon;
    const float objetivo = semitonos != 0 ? 1.0f : 0.0f;
    for (int i = 0; i < n; ++i) {
        gT = fxAcercar(gT, objetivo, 0.5f * paso);
        const MarcoFX t = tr.procesar(L[i], R[i]);
        L[i] = t.l * gT + L[i] * (1 - gT);
        R[i] = t.r * gT + R[i] * (1 - gT);
    }
}

// Freestyle

double EfectoFreestyle::tamTrozo() {
    return fxDivision(divs, p);
}

void EfectoFreestyle::nuevoTrozo(int64_t, double muestras) {
    const float r = azar.uni();
    if (r < 0.4f) {
        cinta.irA(0);
    } else if (r < 0.86f) {
        // One of the slices of the last two beats, never more than eight back.
        int n = static_cast<int>(2 / tamTrozo());
        if (n < 2) n = 1;
        n = std::min(n, 8);
        const int k = static_cast<int>(static_cast<float>(n) * azar.uni()) % n;
        cinta.irA(muestras * (k + 1));
    } else {
        cinta.saltar(0, -1);
    }
}

// Shuffle

void EfectoShuffle::alActivar(const Pulso& pulso) {
    EfectoTrozos::alActivar(pulso);
    zona = -1;
}

// The on-beat sixteenth plays live, then a gap of p/12 beat, then the off-beat sixteenth
// played p/12 beat late.
void EfectoShuffle::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const float w = p / 6;
    const double retardo = 0.5 * pulso.muestrasPorBeat * w;
    for (int i = 0; i < n; ++i) {
        const double f = fxFrac(2 * (pulso.beat + i * pulso.beatsPorMuestra));
        const int z = f < 0.5 ? 0 : f < 0.5 + w ? 1 : 2;
        if (z != zona) {
            if (z == 2) cinta.irA(retardo);
            if (z == 0) cinta.irA(0);
            zona = z;
        }
        cinta.escribir(L[i], R[i]);
        const MarcoFX y = cinta.leer();
        env += ((z == 1 ? 0.0f : 1.0f) - env) * cEnv;
        L[i] = y.l * env;
        R[i] = y.r * env;
    }
}

// UFO

EfectoUFO::EfectoUFO(double sampleRate)
    : EfectoBase(sampleRate, tipo), lL(static_cast<int>(0.04 * sr)),
      lR(static_cast<int>(0.04 * sr)) {}

void EfectoUFO::limpiar() {
    lL.limpiar();
    lR.limpiar();
    uL = uR = 0;
}

void EfectoUFO::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double d = fxDivision(divs, p);
    // The sweep bends the pitch by at most about 6.5 % and never reaches past 13 ms.
    const float hondo =
        std::min(0.013f * srf, static_cast<float>(d * pulso.muestrasPorBeat * 0.065 / fxDosPi));
    const float centro = 3 * srf * 0.001f + hondo;
    const float brillo = 0.3f * srf * 0.001f;
    for (int i = 0; i < n; ++i) {
        const float fase = static_cast<float>(fxFrac((pulso.beat + i * pulso.beatsPorMuestra) / d));
        fase7 += 7 / sr;
        if (fase7 >= 1) fase7 -= 1;
        const float retardo = hondo * std::sin(fxDosPi * fase) + centro +
                              brillo * static_cast<float>(std::sin(2 * std::numbers::pi * fase7));
        lL.escribir(fxSinDen(L[i] + 0.5f * uL));
        lR.escribir(fxSinDen(R[i] + 0.5f * uR));
        const float a = lL.leerH(retardo), b = lR.leerH(retardo + 9);
        uL = fxLimitar(a);
        uR = fxLimitar(b);
        L[i] = fxLimitar(0.75f * a + 0.3f * L[i]);
        R[i] = fxLimitar(0.75f * b + 0.3f * R[i]);
    }
}

} // namespace tarvela
