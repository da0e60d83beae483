#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"

#include <array>
#include <span>

namespace tarvela {

// "Gate": opens on every period boundary of the beat grid for the fraction `ciclo` of the
// period and closes to `piso`, with 1.2 ms edges. Following the grid frame by frame keeps
// it aligned with the beats whatever the block boundaries are.
class EfectoGate : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Gate");
    static constexpr std::array<double, 5> divsGate = {0.0625, 0.125, 0.25, 0.5, 1};

    explicit EfectoGate(double sampleRate) : EfectoGate(sampleRate, tipo) {}

protected:
    EfectoGate(double sampleRate, const DescripcionFX& descripcion);

    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    std::span<const double> divs = divsGate; // beats per gate cycle
    double ciclo = 0.5;                      // open fraction of each cycle
    float piso = 0;                          // gain while closed
    float env = 1;                           // current gain
    const float cEnv;                        // 1.2 ms smoothing of the gain
};

} // namespace tarvela
