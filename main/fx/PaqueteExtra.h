#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.
//
// Transitions run these with the control at 0.5 ("Riser": four bars) and 0.4 ("Waves":
// eight beats), switched on with a mix of 0, and animate the mix.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/FXAzar.h"
#include "fx/FXSVF.h"

#include <array>

namespace tarvela {

// "Riser": over whole bars from the moment it is switched on, a band of noise sweeps up,
// the input thins out and a tremolo speeds up; then it holds its end state.
class EfectoRiser : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Riser");
    static constexpr std::array<double, 5> compases = {16, 8, 4, 2, 1}; // bars of four beats

    explicit EfectoRiser(double sampleRate) : EfectoBase(sampleRate, tipo) {}

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    double prog = 0; // 0 ... 1
    FXAzar azar{0x5EED0001u};
    FXSVF nL, nR; // band-pass of the noise
    FXSVF hL, hR; // high-pass of the input
};

// "Waves": one slow cycle of a low-pass sweep, a swell and a pan: dark, quiet and centred
// at its start, bright and full at its middle, drifting right then left.
class EfectoWaves : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Waves");
    static constexpr std::array<double, 4> periodos = {4, 8, 16, 32}; // beats per cycle

    explicit EfectoWaves(double sampleRate) : EfectoBase(sampleRate, tipo) {}

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXSVF fL, fR;
    float g0 = 1, gl0 = 1, gr0 = 1; // gains at the end of the previous block
    bool listo = false;             // false until the first block after activation
};

} // namespace tarvela
