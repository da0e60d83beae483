#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/EfectoTrozos.h"
#include "fx/FXAzar.h"
#include "fx/FXLinea.h"
#include "fx/FXSVF.h"

#include <array>
#include <cstdint>
#include <limits>

namespace tarvela {

// "Time travel": every slice plays the audio just before it backwards.
class EfectoTimeTravel : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Time travel");
    static constexpr std::array<double, 4> divs = {0.25, 0.5, 1, 2}; // beats per slice

    explicit EfectoTimeTravel(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    double tamTrozo() override;
    void nuevoTrozo(int64_t indice, double muestras) override;
};

// "Space hop": the mono input hops from side to side on the beat and feeds a ping-pong
// delay of three sixteenths whose repeats lose their lows at every pass.
class EfectoSpaceHop : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Space hop");
    static constexpr std::array<double, 4> divs = {0.125, 0.25, 0.5, 1}; // beats per hop

    explicit EfectoSpaceHop(double sampleRate);

protected:
    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    // The delay: three sixteenths, as far as the line reaches.
    float retardoObjetivo(const Pulso& pulso) const;

    FXLinea lL, lR;
    float pan = 0;                                        // -1 left ... +1 right
    float panObj = 0;                                     // where the pan is going
    int64_t ultimo = std::numeric_limits<int64_t>::min(); // current hop
    FXAzar azar{0xBEEF1234u};
    float retardo = 1; // frames
    FXSVF hL, hR;      // high-pass of the repeats
    const float cPan;  // 3 ms
    const float cRet;  // 60 ms
};

// "Trippple trap": groups of three slices of a triplet; the first plays live, the other
// two replay it, and the last 22 % of every slice is silent.
class EfectoTripppleTrap : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Trippple trap");
    static constexpr std::array<double, 3> divs = {1.0 / 3, 1.0 / 6, 1.0 / 12};

    explicit EfectoTripppleTrap(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    double tamTrozo() override;
    void nuevoTrozo(int64_t indice, double muestras) override;
    float puerta(float fase) override;
};

// "Snare gun": a roll that repeats the start of each cycle in ever shorter pieces, from a
// quarter beat towards an eighth, growing louder.
class EfectoSnareGun : public EfectoTrozos {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Snare gun");
    static constexpr std::array<double, 3> ciclos = {1, 2, 4}; // beats per roll

    explicit EfectoSnareGun(double sampleRate) : EfectoTrozos(sampleRate, tipo) {}

protected:
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    double inicio = 0; // tape write count at the start of the current roll
    double cont = 0;   // frames since the last repeat started
};

// "Bumble bee": a fast vibrato buzzing twelve times per beat.
class EfectoBumbleBee : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Bumble bee");

    explicit EfectoBumbleBee(double sampleRate);

protected:
    void limpiar() override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXLinea lL, lR;
};

} // namespace tarvela
