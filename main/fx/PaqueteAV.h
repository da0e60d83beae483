#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.
//
// Effects whose display names are also those of video effects: a deck whose slot holds
// one of them drives the visual of the same name. Their sound is a preset of, or the same
// as, another effect.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoCrusher.h"
#include "fx/EfectoEco.h"
#include "fx/EfectoGate.h"
#include "fx/PaqueteModulate.h"
#include "fx/PaqueteResonate.h"

#include <array>

namespace tarvela {

// "Echo AV": the echo's choice of delay, in ping-pong with feedback 0.55.
class EfectoEchoAV : public EfectoEco {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Echo AV");

    explicit EfectoEchoAV(double sampleRate) : EfectoEco(sampleRate, tipo) {}

protected:
    void configurar(const Pulso& pulso) override;
};

// "Strobe AV": a fast gate, open for 40 % of each 1/32, 1/16 or 1/8 beat.
class EfectoStrobeAV : public EfectoGate {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Strobe AV");
    static constexpr std::array<double, 3> divsStrobe = {1.0 / 32, 1.0 / 16, 1.0 / 8};

    explicit EfectoStrobeAV(double sampleRate);
};

// "Crush AV": sounds as "Bit crusher".
class EfectoCrushAV : public EfectoCrusher {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Crush AV");

    explicit EfectoCrushAV(double sampleRate) : EfectoCrusher(sampleRate, tipo) {}
};

// "Magnet AV": sounds as "Magnetizer".
class EfectoMagnetAV : public EfectoMagnetizer {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Magnet AV");

    explicit EfectoMagnetAV(double sampleRate) : EfectoMagnetizer(sampleRate, tipo) {}
};

// "Reverb AV": sounds as "Reverb", with its 6 s tail.
class EfectoReverbAV : public EfectoReverb {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Reverb AV");

    explicit EfectoReverbAV(double sampleRate) : EfectoReverb(sampleRate, tipo) {}
};

} // namespace tarvela
