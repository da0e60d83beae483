#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/FXLinea.h"
#include "fx/MarcoFX.h"

#include <array>
#include <span>

namespace tarvela {

// "Flanger": a short delay with feedback whose length sweeps in a triangle locked to the
// beat grid; nothing is reset on activation because the sweep is a function of the beat.
class EfectoFlanger : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Flanger");
    static constexpr std::array<double, 5> divsFlanger = {1, 2, 4, 8, 16};

    explicit EfectoFlanger(double sampleRate) : EfectoFlanger(sampleRate, tipo) {}

protected:
    EfectoFlanger(double sampleRate, const DescripcionFX& descripcion);

    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    // The sweep's delay in frames (before the interpolator's 2-frame offset) of each
    // channel at a beat position, with the current control.
    MarcoFX retardos(double beat) const;

    FXLinea lL, lR;
    float minMs = 0.4f;
    float maxMs = 4.5f;
    float realim = 0.65f;
    double desfase = 0; // phase of the right sweep ahead of the left, in periods
    std::span<const double> divs = divsFlanger; // beats per sweep
    float fbL = 0, fbR = 0;
};

} // namespace tarvela
