#pragma once

// Main thread: construction, ponerActivo(), ponerMezcla(), ponerParametro(), reiniciar(),
// inside the owner's lock. Render thread: procesar() and, from it, every overridable
// operation below, with the owner's lock held. Nothing here allocates after construction.

#include "fx/EfectoAudio.h"

#include <array>
#include <string_view>

namespace tarvela {

// What an effect type says about itself; each effect class passes its own to the base.
struct DescripcionFX {
    std::string_view nombre = "Efecto";
    std::string_view paquete = "Extra";
    bool conCola = false;      // rings out after it is switched off
    double duracionCola = 5.0; // longest ring-out, seconds
    bool grabaSiempre = false; // keeps recording its input while asleep
};

// The base of every effect. It splits a call into 32-frame blocks, keeps the dry input,
// smooths on/off, mix and parameter over 10 ms, mixes wet and dry, lets tails ring out,
// puts an idle effect to sleep and silences a block whose wet output is not finite. An
// effect only supplies its wet signal (procesarHumedo) and, where needed, alActivar,
// limpiar and grabar.
class EfectoBase : public EfectoAudio {
public:
    static constexpr int trozo = 32;

    EfectoBase(double sampleRate, const DescripcionFX& descripcion = {});

    std::string_view nombre() const override { return descripcion_.nombre; }
    std::string_view paquete() const override { return descripcion_.paquete; }
    const DescripcionFX& descripcion() const { return descripcion_; }

    bool activo() const override { return activo_; }
    void ponerActivo(bool activo) override { activo_ = activo; }
    float mezcla() const override { return mezcla_; }
    void ponerMezcla(float mezcla) override { mezcla_ = mezcla; }
    float parametro() const override { return parametro_; }
    void ponerParametro(float parametro) override { parametro_ = parametro; }

    void reiniciar() override;
    void procesar(float* l, float* r, int n, const ContextoFX& ctx) final;

    bool dormido() const { return dormido_; }

protected:
    // Clears delay lines, filters and envelopes.
    virtual void limpiar() {}
    // Called once when a sleeping effect is switched on, with the pulse of the first frame.
    virtual void alActivar(const Pulso&) {}
    // Receives the audio, untouched, while the effect sleeps and records always.
    virtual void grabar(const float*, const float*, int) {}
    // Replaces the k (≤ 32) frames of the buffers with the wet signal.
    virtual void procesarHumedo(float*, float*, int, Pulso) {}

    const double sr;
    const float srf;

    float p = 0.5f;     // smoothed parameter in 0 ... 1: what effects read
    float a = 0.0f;     // smoothed activation
    float m = 1.0f;     // smoothed mix
    float gCola = 1.0f; // gain of the tail
    int silencio = 0;   // silent wet frames counted while ringing out

    const float paso; // a full 0 -> 1 ramp takes 10 ms
    const bool cola;
    const bool graba;
    const float pasoCola;

private:
    const DescripcionFX descripcion_;
    bool activo_ = false;
    float mezcla_ = 1.0f;
    float parametro_ = 0.5f;
    bool dormido_ = true;
    std::array<float, trozo> secoL_{};
    std::array<float, trozo> secoR_{};
};

} // namespace tarvela
