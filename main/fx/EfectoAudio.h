#pragma once

// Main thread: creation, ponerActivo(), ponerMezcla(), ponerParametro(), reiniciar(), always
// inside the lock of the object that owns the chain (a deck or the mixer). Render thread:
// procesar(), with that same lock held. An effect has no lock of its own.

#include <string_view>

namespace tarvela {

// What the owner tells an effect on every call.
struct ContextoFX {
    double sampleRate = 44100; // the owner's rate; effects use their own
    double bpm = 120;          // tempo the effect follows
    double beat = 0;           // fractional beat at the first frame of the call
    bool tocando = false;      // the source is playing
};

// The timing of one block as an effect sees it. `beat` may be advanced by the effect
// itself while it walks the block's frames.
struct Pulso {
    double beat = 0;
    double bpm = 120; // sanitised: finite, within 40 ... 300
    double muestrasPorBeat = 0;
    double beatsPorMuestra = 0;
    bool tocando = false;
};

// An audio effect instance, processing planar stereo in place, synchronised to a tempo
// and a beat. Decks, the mixer's master slots and transitions hold effects through it.
class EfectoAudio {
public:
    virtual ~EfectoAudio() = default;

    // Display name of the effect type and the package it belongs to.
    virtual std::string_view nombre() const = 0;
    virtual std::string_view paquete() const = 0;

    virtual bool activo() const = 0;
    virtual void ponerActivo(bool activo) = 0;
    // Wet amount 0 ... 1 (clamped when used, not when stored).
    virtual float mezcla() const = 0;
    virtual void ponerMezcla(float mezcla) = 0;
    // The effect's one control, 0 ... 1 (clamped when used, not when stored).
    virtual float parametro() const = 0;
    virtual void ponerParametro(float parametro) = 0;

    // Clears the effect's memory; a switched-off effect also goes to sleep.
    virtual void reiniciar() = 0;
    // Processes n frames (at most 8192) of the two buffers in place.
    virtual void procesar(float* l, float* r, int n, const ContextoFX& ctx) = 0;
};

} // namespace tarvela
