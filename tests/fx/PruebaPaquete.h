#pragma once

// Shared by the tests of the effect packages: switched-on effects, a pulse for driving
// an effect's wet path directly, and reference filter settings.

#include "fx/EfectoAudio.h"
#include "fx/FXSVF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tarvela::pruebas {

constexpr double marcosPorBeat = 22050; // at 120 bpm and 44.1 kHz
constexpr int rampa = 1024; // frames after activation by which the 10 ms crossfade is over

// A new effect at 44.1 kHz with its control set, switched on: the control holds from the
// first block because a waking effect takes it without a ramp.
template <class E> std::unique_ptr<E> encendido(float parametro) {
    auto e = std::make_unique<E>(44100);
    e->ponerParametro(parametro);
    e->ponerActivo(true);
    return e;
}

// The pulse of a block starting at `beat` at 120 bpm and 44.1 kHz.
inline Pulso pulsoEn(double beat) {
    return Pulso{beat, 120, marcosPorBeat, 1 / marcosPorBeat, true};
}

// The beat at which a block of n frames starts so that its middle falls on `beat`.
inline double inicioCentradoEn(double beat, int n = 32) {
    return beat - 0.5 * n / marcosPorBeat;
}

// Whether a filter is tuned to frequency f with quality q at 44.1 kHz.
inline ::testing::AssertionResult afinado(const FXSVF& filtro, float f, float q) {
    FXSVF ref;
    ref.ajustar(f, q, 44100);
    if (std::fabs(filtro.a2 - ref.a2) <= 1e-4f * std::fabs(ref.a2) &&
        std::fabs(filtro.k - ref.k) <= 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a2 " << filtro.a2 << " k " << filtro.k << ", expected "
                                         << ref.a2 << " " << ref.k << " (" << f << " Hz)";
}

// An effect of type E with its smoothed control set, whose wet path and activation a test
// drives directly, one block at a time, at 120 bpm.
template <class E> class Visible : public E {
public:
    explicit Visible(float control) : E(44100) { this->p = control; }
    void activar(double beat) { this->alActivar(pulsoEn(beat)); }
    void humedo(float* l, float* r, int n, double beat) {
        this->procesarHumedo(l, r, n, pulsoEn(beat));
    }
    // One silent 32-frame block whose middle falls on `beat`.
    void bloqueCentradoEn(double beat) {
        float l[32] = {}, r[32] = {};
        humedo(l, r, 32, inicioCentradoEn(beat));
    }
};

} // namespace tarvela::pruebas
