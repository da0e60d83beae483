#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/FXCadenaPasatodo.h"

#include <array>
#include <span>

namespace tarvela {

// "Phaser": all-pass chains whose corner sweeps exponentially between fMin and fMax in a
// raised cosine locked to the beat grid, the right channel a little ahead of the left.
class EfectoPhaser : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Phaser");
    static constexpr std::array<double, 5> divsPhaser = {0.5, 1, 2, 4, 8};

    explicit EfectoPhaser(double sampleRate) : EfectoPhaser(sampleRate, tipo) {}

protected:
    EfectoPhaser(double sampleRate, const DescripcionFX& descripcion);

    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    // The all-pass coefficient for a sweep position counted in periods.
    float coefEn(double periodos) const;
    double periodo() const;

    FXCadenaPasatodo cadL, cadR;
    float fMin = 200;
    float fMax = 5000;
    float realim = 0.5f;
    double desfase = 0.15;                     // periods the right sweep leads the left
    std::span<const double> divs = divsPhaser; // beats per sweep
    float cL = 0, cR = 0;                      // coefficients reached at the end of the last block
};

} // namespace tarvela
