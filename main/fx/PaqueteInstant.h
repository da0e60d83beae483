#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.
//
// The six momentary effects of a deck's Instant chain (CatalogoFX::instant()): five presets
// of the echo, flanger and crusher, and a reverse echo on the slice base.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoCrusher.h"
#include "fx/EfectoEco.h"
#include "fx/EfectoFlanger.h"
#include "fx/EfectoTrozos.h"
#include "fx/FXLinea.h"

#include <array>

namespace tarvela {

// "Absorb": an eighth-note echo whose repeats darken as the control rises.
class EfectoAbsorb : public EfectoEco {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Absorb");

    explicit EfectoAbsorb(double sampleRate) : EfectoEco(sampleRate, tipo) {}

protected:
    void configurar(const Pulso& pulso) override;
};

// "Drift": a dotted-eighth echo whose repeats thin out as the control rises.
class EfectoDrift : public EfectoEco {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Drift");

    explicit EfectoDrift(double sampleRate) : EfectoEco(sampleRate, tipo) {}

protected:
    void configurar(const Pulso& pulso) override;
};

// "Sway": a slow, deep flanger, the channels half a sweep apart.
class EfectoSway : public EfectoFlanger {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Sway");
    static constexpr std::array<double, 3> divsSway = {1, 2, 4}; // beats per sweep

    explicit EfectoSway(double sampleRate);
};

// "Crush": 8 bits down to 3, held up to 30 frames.
class EfectoCrush : public EfectoCrusher {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Crush");

    explicit EfectoCrush(double sampleRate);
};

// "Punch": a saturated sixteenth-note echo whose feedback rises with the control.
class EfectoPunch : public EfectoEco {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Punch");

    explicit EfectoPunch(double sampleRate) : EfectoEco(sampleRate, tipo) {}

protected:
    void configurar(const Pulso& pulso) override;
};

// "Twist": a reverse echo. Every slice plays the input just before it backwards, and that
// feeds a cross-fed echo of the slice length; the tail lets the echoes ring out.
class EfectoTwist : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Twist");
    static constexpr std::array<double, 3> divs = {0.25, 0.5, 1}; // beats per slice

    explicit EfectoTwist(double sampleRate);

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    // The echo's delay for the current control, as far as the line reaches.
    float retardoObjetivo(const Pulso& pulso) const;

    FXLinea eL, eR;
    float retardo = 1; // frames
    const float cRet;  // 60 ms
};

} // namespace tarvela
