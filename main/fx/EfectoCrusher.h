#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"

namespace tarvela {

// "Bit crusher": fewer bits and a lower sample rate as the control rises (12 bits held
// for one frame at 0, 3 bits held for 24 frames at 1). Not synchronised to the beat.
class EfectoCrusher : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Bit crusher");

    explicit EfectoCrusher(double sampleRate) : EfectoCrusher(sampleRate, tipo) {}

protected:
    EfectoCrusher(double sampleRate, const DescripcionFX& descripcion)
        : EfectoBase(sampleRate, descripcion) {}

    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    float bitsMax = 12;
    float bitsMin = 3;
    float factorMax = 24; // frames each sample is held at the top of the control
    float fase = 1;
    float hL = 0, hR = 0; // held samples
    float nivel = 0.9f;
};

} // namespace tarvela
