#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/EfectoFlanger.h"
#include "fx/FXAzar.h"
#include "fx/FXLinea.h"
#include "fx/FXReverb.h"
#include "fx/FXSVF.h"

#include <array>

// The "Modulate" package: sweeps, choruses, combs and tape colouring.

namespace tarvela {

// "Space flanger": a slow, deep flanger (2 to 16 beats per sweep) into a reverb.
class EfectoSpaceFlanger : public EfectoFlanger {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Space flanger");
    static constexpr std::array<double, 4> divsEspacio = {2, 4, 8, 16};

    explicit EfectoSpaceFlanger(double sampleRate);

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXReverb rev;
};

// "Filter machine": a resonant low-pass swept from 180 Hz at the start of each cycle of
// the beat grid up to 7000 Hz at its middle.
class EfectoFilterMachine : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Filter machine");
    static constexpr std::array<double, 5> divs = {0.25, 0.5, 1, 2, 4};

    explicit EfectoFilterMachine(double sampleRate) : EfectoBase(sampleRate, tipo) {}

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXSVF fL, fR;
};

// "Zeitgeist": an eight-voice chorus, four voices per channel, each a delay swept by its
// own slow LFO locked to the beat grid.
class EfectoZeitgeist : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Zeitgeist");
    static constexpr int voces = 8; // 0 … 3 left, 4 … 7 right
    static constexpr std::array<float, voces> base = {7, 11, 15, 19, 6, 10, 16, 21}; // ms
    static constexpr std::array<double, voces> periodos = {8, 3, 5, 7, 8, 3.5, 5.5, 6.5};
    static constexpr std::array<double, voces> fases = {0, 0.1, 0.4, 0.7, 0.25, 0.6, 0.85, 0.3};

    explicit EfectoZeitgeist(double sampleRate);

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXLinea lL, lR;
    std::array<float, voces> d0{}; // delays reached at the end of the last block, frames
    bool listo = false;            // false: the next block starts at its targets
};

// "Tonalizer": three tuned feedback combs per channel that make the input ring at a root,
// its fifth and its octave; the right channel is detuned by 0.3 %.
class EfectoTonalizer : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Tonalizer");
    static constexpr std::array<float, 3> razones = {1.0f, 1.4983f, 2.0f};

    explicit EfectoTonalizer(double sampleRate);

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    std::array<FXLinea, 6> lineas; // 0 … 2 left, 3 … 5 right
    std::array<float, 6> ret;      // current period of each comb, frames
    std::array<float, 6> lp{};     // one-pole low-pass in each comb's feedback
    bool listo = false;            // false: the next block starts at its targets
};

// "Magnetizer": a tape machine's colouring with wow, flutter, random drift, saturation and
// a bass bump. It runs on sample counts, not on the beat.
class EfectoMagnetizer : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Magnetizer");

    explicit EfectoMagnetizer(double sampleRate) : EfectoMagnetizer(sampleRate, tipo) {}

protected:
    EfectoMagnetizer(double sampleRate, const DescripcionFX& descripcion);

    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXLinea lL, lR;
    double fase1 = 0, fase2 = 0; // wow and flutter
    FXSVF tL, tR;                // tone low-pass
    FXSVF bL, bR;                // bass bump
    FXAzar azar{0x12345678u};
    float deriva = 0;
    float dAnt = 0; // delay at the end of the last block, frames; 0 after activation
};

// "Tremolizer": a volume tremolo locked to the beat grid, from full level at the start of
// each cycle down to 0.08 at its middle.
class EfectoTremolizer : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Tremolizer");
    static constexpr std::array<double, 5> divs = {0.0625, 0.125, 0.25, 0.5, 1};

    explicit EfectoTremolizer(double sampleRate);

protected:
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    float g = 1; // current gain
    const float cEnv;
};

} // namespace tarvela
