#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/EfectoBase.h"
#include "fx/FXCinta.h"

#include <cstdint>
#include <limits>

namespace tarvela {

// Base of the effects that replay or rearrange recent audio in beat-synchronised slices.
// A tape records the input at all times, asleep too, so that the last seconds are there
// when the effect is switched on. The beat grid is cut into slices of tamTrozo() beats;
// a subclass moves the tape head when a slice begins (nuevoTrozo), shapes the gain inside
// it (puerta) and may add some of the live input (vivo). Not an effect of its own.
class EfectoTrozos : public EfectoBase {
protected:
    static constexpr int64_t sinTrozo = std::numeric_limits<int64_t>::min();

    EfectoTrozos(double sampleRate, const DescripcionFX& descripcion);

    // Slice length in beats; read once at the start of every block.
    virtual double tamTrozo() { return 0.25; }
    // The first frame of slice `indice` (of `muestras` frames) is about to play.
    virtual void nuevoTrozo(int64_t, double) {}
    // Target gain at a position 0 … <1 inside the current slice.
    virtual float puerta(float) { return 1; }

    void grabar(const float* l, const float* r, int n) override;
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXCinta cinta;
    int64_t ultimo = sinTrozo; // slice being played
    float env = 1;             // output gain, smoothed
    const float cEnv;          // 1.5 ms time constant
    float gTrozo = 1;          // gain of the current slice
    float vivo = 0;            // share of the live input in the output
};

} // namespace tarvela
