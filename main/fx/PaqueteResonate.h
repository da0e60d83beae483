#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/EfectoEco.h"
#include "fx/EfectoTrozos.h"
#include "fx/FXReverb.h"
#include "fx/FXSVF.h"

#include <array>

// The "Resonate" package: reverberation, rhythmic gating and beat-synchronised repeats.

namespace tarvela {

// "Reverb": the input plus the reverberation of its part above 140 Hz; the room grows
// larger and brighter as the control rises. Not synchronised to the beat.
class EfectoReverb : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Reverb");

    explicit EfectoReverb(double sampleRate) : EfectoReverb(sampleRate, tipo) {}

protected:
    EfectoReverb(double sampleRate, const DescripcionFX& descripcion);

    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXReverb rev;
    FXSVF hL, hR; // high-pass in front of the reverberator
    float nivelRev = 1;
};

// "Beatverb": a reverb that always runs but is heard only during the first 55 % of each
// period of the beat grid, with 2 ms edges.
class EfectoBeatverb : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Beatverb");
    static constexpr std::array<double, 4> divs = {0.125, 0.25, 0.5, 1};

    explicit EfectoBeatverb(double sampleRate);

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXReverb rev;
    FXSVF hL, hR;
    float env = 1; // gain of the reverberation; kept across activations
    const float cEnv;
};

// "Gate panner": the sound jumps between left (even steps of the grid) and right (odd
// steps), silent for the last 20 % of each step, each side carrying some of the mono sum.
class EfectoGatePanner : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Gate panner");
    static constexpr std::array<double, 4> divs = {0.0625, 0.125, 0.25, 0.5};

    explicit EfectoGatePanner(double sampleRate);

protected:
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    float gL = 1, gR = 1; // channel gains
    const float cEnv;
};

// "Gate masher": in every group of four slices the first is played four times (live, then
// from one, two and three slices back), each copy cut off after 62 % of the slice.
class EfectoGateMasher : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Gate masher");
    static constexpr std::array<double, 3> divs = {0.03125, 0.0625, 0.125};

    explicit EfectoGateMasher(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    double tamTrozo() override;
    void nuevoTrozo(int64_t indice, double muestras) override;
    float puerta(float x) override;
};

// "Sweep delay": an echo whose filter band sweeps from 350 Hz (beats 0, 8, 16 …) up to
// 7000 Hz (beats 4, 12 …) and back.
class EfectoSweepDelay : public EfectoEco {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Sweep delay");
    static constexpr std::array<double, 5> misDivs = {0.25, 0.375, 0.5, 0.75, 1};

    explicit EfectoSweepDelay(double sampleRate) : EfectoEco(sampleRate, tipo) {}

protected:
    void configurar(const Pulso& pulso) override;
};

// "Stutter delay": the first slice of every beat is repeated over the rest of the beat,
// each repeat at 0.8 of the previous one, on top of the unchanged live signal.
class EfectoStutterDelay : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Stutter delay");
    static constexpr std::array<double, 4> divs = {0.0625, 0.125, 0.25, 0.5};

    explicit EfectoStutterDelay(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    void alActivar(const Pulso& pulso) override;
    double tamTrozo() override;
    void nuevoTrozo(int64_t indice, double muestras) override;
    float puerta(float x) override;
};

// "Quack delay": an echo whose repeats pass through a band-pass that follows the level of
// the playing, open towards 3200 Hz when loud and falling towards 320 Hz when quiet.
class EfectoQuackDelay : public EfectoEco {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Quack delay");
    static constexpr std::array<double, 4> misDivs = {0.125, 0.25, 0.5, 0.75};

    explicit EfectoQuackDelay(double sampleRate) : EfectoEco(sampleRate, tipo) {}

protected:
    void configurar(const Pulso& pulso) override;
    MarcoFX postEco(float eL, float eR, float xL, float xR) override;
    void limpiar() override;

    FXSVF wL, wR;   // band-pass, retuned every 8 frames; passes nothing before the first
    float envQ = 0; // level envelope
    int cuenta = 0; // frames since the last retuning
};

} // namespace tarvela
