#pragma once

// Main thread: construction and the EfectoAudio setters, inside the owner's lock. Render
// thread: procesar() and, from it, every overridable operation, with that lock held.

#include "fx/DescripcionesFX.h"
#include "fx/EfectoBase.h"
#include "fx/FXLinea.h"
#include "fx/FXSVF.h"
#include "fx/MarcoFX.h"

#include <array>

namespace tarvela {

// "Echo": a beat-synchronised delay with filtered, bounded feedback. The wet signal holds
// the input plus the echoes, so the base's mix only changes how loud the echoes are. Base
// of the other delays, which change its settings per block in configurar() and may reshape
// each echo in postEco().
class EfectoEco : public EfectoBase {
public:
    static constexpr const DescripcionFX& tipo = descripcionFX("Echo");
    // Delay choices in beats, picked by the control.
    static constexpr std::array<double, 6> divs = {0.125, 0.25, 0.375, 0.5, 0.75, 1.0};

    explicit EfectoEco(double sampleRate) : EfectoEco(sampleRate, tipo) {}

protected:
    EfectoEco(double sampleRate, const DescripcionFX& descripcion);

    // Decides the settings for the coming block.
    virtual void configurar(const Pulso& pulso);
    // The echo to add to the input for one frame, given the filtered echo and the input.
    virtual MarcoFX postEco(float eL, float eR, float xL, float xR);

    void limpiar() override;
    void alActivar(const Pulso& pulso) override;
    void procesarHumedo(float* l, float* r, int n, Pulso pulso) override;

    FXLinea lineaL, lineaR;
    float retardo = 1; // frames; glides towards the target
    FXSVF fL, fR;      // low-pass of the echo
    FXSVF hL, hR;      // high-pass of the echo
    const float cRet;  // glide of the delay, 60 ms time constant
    double beats = 0.5;
    float realim = 0.5f;
    float corteLP = 9000;
    float corteHP = 80;
    float qFiltro = 0.707f;
    float nivel = 0.75f;
    bool pingPong = false;
    bool saturar = false;
};

} // namespace tarvela
