#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/EfectoTrozos.h"
#include "fx/FXAzar.h"
#include "fx/FXLinea.h"
#include "fx/FXSVF.h"
#include "fx/FXTranspositor.h"

#include <array>
#include <cstdint>
#include <limits>

namespace tarvela {

// "Looper": a loop of the recent input, placed on the beat grid when switched on. Once the
// loop is captured the tape stops recording, so the loop never drifts.
class EfectoLooper : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Looper");
    static constexpr std::array<double, 5> divs = {0.25, 0.5, 1, 2, 4}; // loop in beats

    explicit EfectoLooper(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    double inicio = 0;                                         // tape position of the loop start
    double largo = 0;                                          // loop length in frames
    int64_t congeladoEn = std::numeric_limits<int64_t>::max(); // write count where recording stops
    static constexpr int64_t margen = 1024; // recorded beyond the loop, for the crossfade
};

// "Complexer": a fixed reordering of the slices in groups of eight.
class EfectoComplexer : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Complexer");
    static constexpr std::array<double, 3> divs = {0.25, 0.5, 1}; // beats per slice
    // The slice of the group that each position plays.
    static constexpr std::array<int, 8> patron = {0, 1, 0, 3, 2, 5, 2, 6};

    explicit EfectoComplexer(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    double tamTrozo() override;
    void nuevoTrozo(int64_t indice, double muestras) override;
};

// "Uhnk uhnk": a ducking pump on every beat with a bass lift.
class EfectoUhnkUhnk : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Uhnk uhnk");

    explicit EfectoUhnkUhnk(double sampleRate);

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    float g = 1;      // current gain
    const float cEnv; // 1.5 ms
    FXSVF bL, bR;     // low-pass 90 Hz
};

// "Bass gun": a stutter on the bass only; the live signal above 160 Hz passes.
class EfectoBassGun : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Bass gun");
    static constexpr std::array<double, 3> divs = {1.0 / 16, 1.0 / 8, 1.0 / 4}; // beats

    explicit EfectoBassGun(double sampleRate);

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXSVF vL, vR; // low-pass of the live input
    FXSVF sL, sR; // low-pass of the tape
};

// "Wake up": a high-pass build-up over whole bars from the moment it is switched on.
class EfectoWakeUp : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Wake up");
    static constexpr std::array<double, 4> compases = {8, 4, 2, 1}; // bars of four beats

    explicit EfectoWakeUp(double sampleRate) : EfectoBase(sampleRate, tipo) {}

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    double prog = 0; // 0 ... 1
    FXSVF fL, fR;
};

// "Chromatic": a pitch staircase that climbs and descends over eight beats.
class EfectoChromatic : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Chromatic");
    // Steps for each beat of the eight-beat cycle.
    static constexpr std::array<float, 8> secuencia = {0, 1, 2, 3, 4, 3, 2, 1};

    explicit EfectoChromatic(double sampleRate) : EfectoBase(sampleRate, tipo), tr(sr) {}

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXTranspositor tr;
    float razon = 1; // current pitch ratio
    float gT = 0;    // weight of the transposed signal
};

// "Freestyle": each slice plays live, repeats one of the slices of the last two beats, or
// plays the last slice backwards, at random.
class EfectoFreestyle : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Freestyle");
    static constexpr std::array<double, 3> divs = {0.125, 0.25, 0.5}; // beats per slice

    explicit EfectoFreestyle(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    double tamTrozo() override;
    void nuevoTrozo(int64_t indice, double muestras) override;

    FXAzar azar{0xC0FFEE11u};
};

// "Shuffle": a swing that delays every off-beat sixteenth by up to a twelfth of a beat.
class EfectoShuffle : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Shuffle");

    explicit EfectoShuffle(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    int zona = -1; // 0 on-beat sixteenth, 1 gap, 2 delayed off-beat sixteenth
};

// "UFO": a beat-synchronised pitch wobble with feedback and a 7 Hz shimmer.
class EfectoUFO : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("UFO");
    static constexpr std::array<double, 4> divs = {0.25, 0.5, 1, 2}; // beats per sweep

    explicit EfectoUFO(double sampleRate);

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXLinea lL, lR;
    double fase7 = 0;
    float uL = 0, uR = 0; // fed back
};

} // namespace tarvela
