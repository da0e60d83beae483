/*
 * Rearranges sound in time on the beat, by replaying slices, bouncing echoes or wobbling a short
 * delay. Two effects lean on the EfectoTrozos loop and decide the slice length and where the tape
 * head goes when a slice starts. The roll shares that tape but runs its own loop, because its
 * pieces shrink as the cycle advances. The hopping delay and the vibrato work on their own pairs
 * of delay lines.
 */
#include "fx/PaqueteSlice.h"

#include "fx/ondasFX.h"
#include "fx/utilidadesFX.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

// Time travel

double EfectoTimeTravel::tamTrozo() {
    return fxDivision(divs, p);
}

// The head jumps to the newest frame and runs backwards: the distance to the write
// position grows by two frames per frame.
void EfectoTimeTravel::nuevoTrozo(int64_t, double) {
    cinta.saltar(0, -1);
}

// Space hop

EfectoSpaceHop::EfectoSpaceHop(double sampleRate)
    : EfectoBase(sampleRate, tipo), lL(static_cast<int>(1.6 * sr)), lR(static_cast<int>(1.6 * sr)),
      cPan(fxCoef(0.003, sr)), cRet(fxCoef(0.06, sr)) {
    hL.ajustar(250, 0.707f, srf);
    hR.ajustar(250, 0.707f, srf);
}

void EfectoSpaceHop::limpiar() {
    lL.limpiar();
    lR.limpiar();
    hL.limpiar();
    hR.limpiar();
}

float EfectoSpaceHop::retardoObjetivo(const Pulso& pulso) const {
    // At 24000 frames per beat the delay is 9000 frames. The cap matters at very slow tempos, and
    // lL can answer for both lines because they are built with the same length.
    return std::min(static_cast<float>(0.375 * pulso.muestrasPorBeat), lL.maximo());
}

void EfectoSpaceHop::alActivar(const Pulso& pulso) {
    // No real step has this number, so the first frame after activation starts a hop.
    ultimo = std::numeric_limits<int64_t>::min();
    pan = 0;
    // Set directly, so that the delay does not glide in from the tempo of an earlier activation.
    retardo = retardoObjetivo(pulso);
}

void EfectoSpaceHop::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double salto = fxDivision(divs, p);
    const float objetivo = retardoObjetivo(pulso);
    constexpr float pi = 3.1415925f;
    for (int i = 0; i < n; ++i) {
        const int64_t k = fxPiso((pulso.beat + i * pulso.beatsPorMuestra) / salto);
        if (k != ultimo) {
            // Always to the other side; from the centre, to the right.
            ultimo = k;
            const float lado = 0.45f + 0.55f * azar.uni();
            panObj = pan > 0 ? -lado : lado;
        }
        // A tempo change moves the target at once. Gliding towards it bends the pitch of the
        // repeats, where a jump would click.
        retardo += (objetivo - retardo) * cRet;
        pan += (panObj - pan) * cPan;
        // Equal-power panning: -1 gives angle 0 and only left, 0 gives both sides 0.707, and +1
        // gives only right.
        const float theta = (pan + 1) * pi / 4;
        const float mono = 0.5f * (L[i] + R[i]);
        const float envioL = 1.3f * std::cos(theta) * mono;
        const float envioR = 1.3f * std::sin(theta) * mono;
        // Both lines are read before either is written, because each is fed from the other's
        // output. That crossing makes a repeat change sides, at 0.45 of its level, on every pass.
        const float a = lL.leer(retardo), b = lR.leer(retardo);
        lL.escribir(fxSinDen(fxLimitar(0.45f * hR.hp(b) + 0.7f * envioL)));
        lR.escribir(fxSinDen(fxLimitar(0.45f * hL.hp(a) + 0.7f * envioR)));
        L[i] = fxLimitar(0.6f * a + envioL);
        R[i] = fxLimitar(0.6f * b + envioR);
    }
}

// Trippple trap

double EfectoTripppleTrap::tamTrozo() {
    return fxDivision(divs, p);
}

void EfectoTripppleTrap::nuevoTrozo(int64_t indice, double muestras) {
    const int64_t b = fxMod(indice, 3);
    // Slice 5 has b = 2, so the head goes back two slices to the start of slice 3, the live one of
    // its group.
    cinta.irA(muestras * static_cast<double>(b));
    gTrozo = b == 0 ? 1.0f : 0.92f;
}

float EfectoTripppleTrap::puerta(float fase) {
    return fase < 0.78f ? 1.0f : 0.0f;
}

// Snare gun

void EfectoSnareGun::alActivar(const Pulso& pulso) {
    EfectoTrozos::alActivar(pulso);
    cont = 0;
}

void EfectoSnareGun::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double ciclo = fxDivision(ciclos, p);
    const double fase = fxFrac((pulso.beat + 0.5 * n * pulso.beatsPorMuestra) / ciclo);
    // At 24000 frames per beat the piece lasts 6000 frames at phase 0, about 4243 at 0.5, and
    // approaches 3000 at the end. It is fixed for the block, using the phase at its middle.
    const double largo = 0.25 * std::exp2(-fase) * pulso.muestrasPorBeat;
    const float nivel = static_cast<float>(0.6 + 0.4 * fase);
    for (int i = 0; i < n; ++i) {
        const int64_t k = fxPiso((pulso.beat + i * pulso.beatsPorMuestra) / ciclo);
        if (k != ultimo) {
            ultimo = k;
            // Taken before this frame is written, so the mark points at the roll's first frame, to
            // which the repeats return.
            inicio = static_cast<double>(cinta.w);
            cont = 0;
            cinta.saltar(0, 1);
        }
        cont += 1;
        // The length is fractional and shrinks between blocks, so the counter may pass it without
        // ever being equal.
        if (cont >= largo) {
            cont = 0;
            cinta.saltarA(inicio, 1);
        }
        // Recording goes on during the repeats, which keeps the write count in step with time for
        // the next roll's mark. Writing before reading also lets the first piece play the live
        // frame.
        cinta.escribir(L[i], R[i]);
        const MarcoFX y = cinta.leer();
        const float objetivo = cont / largo < 0.72 ? nivel : 0.0f;
        env += (objetivo - env) * cEnv;
        L[i] = y.l * env;
        R[i] = y.r * env;
    }
}

// Bumble bee

EfectoBumbleBee::EfectoBumbleBee(double sampleRate)
    : EfectoBase(sampleRate, tipo), lL(static_cast<int>(0.02 * sr)),
      lR(static_cast<int>(0.02 * sr)) {}

void EfectoBumbleBee::limpiar() {
    lL.limpiar();
    lR.limpiar();
}

void EfectoBumbleBee::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const float ms = srf * 0.001f;
    // At p = 1 the depth is 0.58 ms, so the delay swings between 1.92 and 3.08 ms, well inside the
    // 20 ms line.
    const float hondo = (0.5f * p + 0.08f) * ms;
    const float centro = 2.5f * ms;
    for (int i = 0; i < n; ++i) {
        // The fraction is taken in double before narrowing, since a float holding a large beat
        // count would lose the phase.
        const float fase =
            static_cast<float>(fxFrac(12 * (pulso.beat + i * pulso.beatsPorMuestra)));
        const float sL = std::sin(fxDosPi * fase);
        const float sR = std::sin(fxDosPi * fase + 1.3f);
        lL.escribir(L[i]);
        lR.escribir(R[i]);
        // Both channels share this gain, which swings between 0.56 and 1 with the left sine, while
        // their delays are 1.3 radians apart.
        const float g = 0.78f + 0.22f * sL;
        L[i] = lL.leerH(hondo * sL + centro) * g;
        R[i] = lR.leerH(hondo * sR + centro) * g;
    }
}

} // namespace tarvela
