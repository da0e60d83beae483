#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/EfectoPhaser.h"
#include "fx/EfectoTrozos.h"
#include "fx/FXSVF.h"

#include <array>

// The "Warp" package: deep sweeps, formants, wobbles, scratches and destruction.

namespace tarvela {

// "Deep phaser": the phaser with twelve stages, a wider sweep (90 Hz to 7 kHz), more
// feedback and slower cycles (1 to 16 beats).
class EfectoDeepPhaser : public EfectoPhaser {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Deep phaser");
    static constexpr std::array<double, 5> divsHondo = {1, 2, 4, 8, 16};

    explicit EfectoDeepPhaser(double sampleRate);
};

// "Vowel LFO": three band-pass formant filters per channel whose centres glide through
// five vowels and back once per cycle of the beat grid.
class EfectoVowelLFO : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Vowel LFO");
    // Five vowels of three formants each, Hz.
    static constexpr std::array<float, 15> formantes = {
        730, 1090, 2440, 530, 1840, 2480, 270, 2290, 3010, 570, 840, 2410, 300, 870, 2240};
    static constexpr std::array<float, 3> ganancias = {1.0f, 0.55f, 0.32f};
    static constexpr std::array<float, 3> qs = {8, 11, 13};
    static constexpr std::array<double, 5> divs = {0.5, 1, 2, 4, 8};

    explicit EfectoVowelLFO(double sampleRate) : EfectoBase(sampleRate, tipo) {}

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    std::array<FXSVF, 3> fl{}, fr{}; // band-pass of each formant, left and right
};

// "Wobble": a resonant low-pass over a saturated input, swept from 70 Hz at the start of
// each LFO cycle to 3800 Hz at its middle. Base of the rhythmic wobble.
class EfectoWobble : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Wobble");
    static constexpr std::array<double, 6> divs = {1, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 6, 1.0 / 8};

    explicit EfectoWobble(double sampleRate) : EfectoWobble(sampleRate, tipo) {}

protected:
    EfectoWobble(double sampleRate, const DescripcionFX& descripcion)
        : EfectoBase(sampleRate, descripcion) {}

    // The LFO phase in [0, 1) at a beat position.
    virtual double faseLFO(double beat);

    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXSVF fL, fR;
};

// "Beatwobble": a wobble whose rate changes beat by beat along an eight-beat pattern; the
// LFO restarts on every whole beat.
class EfectoBeatwobble : public EfectoWobble {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Beatwobble");
    // Three rows of eight LFO periods in beats, one per beat of the cycle.
    static constexpr std::array<double, 24> patrones = {
        1.0 / 2, 1.0 / 2, 1.0 / 4, 1.0 / 4,  1.0 / 2, 1.0 / 2, 1.0 / 8, 1.0 / 8,
        1.0 / 3, 1.0 / 3, 1.0 / 6, 1.0 / 6,  1.0 / 3, 1.0 / 3, 1.0 / 6, 1.0 / 12,
        1.0 / 4, 1.0 / 8, 1.0 / 4, 1.0 / 16, 1.0 / 4, 1.0 / 8, 1.0 / 6, 1.0 / 16};

    explicit EfectoBeatwobble(double sampleRate) : EfectoWobble(sampleRate, tipo) {}

protected:
    double faseLFO(double beat) override;
};

// "Scratcher": an automatic back-and-forth scratch over the recent input, the head's lag
// swinging from 0 up to a share of the cycle and back once per cycle.
class EfectoScratcher : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Scratcher");
    static constexpr std::array<double, 4> divs = {0.25, 0.5, 1, 2};

    explicit EfectoScratcher(double sampleRate);

protected:
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    double lag = 0; // frames behind the newest frame
    const double cLag;
};

// "Reactor": an audio-rate tremolo into a saturator, its rate swaying over two beats.
class EfectoReactor : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Reactor");

    explicit EfectoReactor(double sampleRate);

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    double fase = 0; // kept across activations
    FXSVF tL, tR;
};

// "Deformer": a sample-rate reducer combined with a sine wave-folder. Ignores the beat.
class EfectoDeformer : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Deformer");

    explicit EfectoDeformer(double sampleRate) : EfectoBase(sampleRate, tipo) {}

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    float fase = 1;       // at 1 the next frame is taken at once
    float hL = 0, hR = 0; // held output values
};

} // namespace tarvela
