#pragma once

// The video queue ("dj.video") only: aplicar() and reiniciar() run there, called by the
// frame composition one frame at a time, with no lock. Construction and destruction on any
// thread while the queue does not use the processor.

#include "video/EfectoVisual.h"
#include "video/NivelesAudio.h"
#include "video/efectos/Recetas.h"
#include "video/imagen/Acumulador.h"
#include "video/imagen/ContextoRender.h"
#include "video/imagen/Imagen.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace tarvela {

// The beat-synchronised picture effects of one slot (a channel's two slots and its AV effect,
// the master's two slots): each place that runs effects keeps one processor per slot, and
// calls aplicar() on it once per frame. The processor is the memory an effect needs from
// frame to frame: the beat tracking, a smoothed copy of the spectrum, the paint blobs of
// Splash and the feedback pictures of Echo AV and Reverb AV.
class ProcesadorVisual {
public:
    // `contexto`: the render context that computes the feedback pictures of Echo AV and
    // Reverb AV (the engine's own; it must stay alive while the processor is used). Without
    // one the processor makes a one-thread context of its own the first time it needs it.
    explicit ProcesadorVisual(ContextoRender* contexto = nullptr);
    ~ProcesadorVisual();
    ProcesadorVisual(const ProcesadorVisual&) = delete;
    ProcesadorVisual& operator=(const ProcesadorVisual&) = delete;

    // The render context for the feedback pictures from now on (the engine hands over its
    // own once it has made it; it must stay alive while the processor is used). None: a
    // one-thread context of the processor's own.
    void ponerContexto(ContextoRender* contexto);

    // Forgets the memory (feedback pictures, blobs, beat tracking, bands, time); the count
    // of blobs made goes on. When the channel's deck loads another track.
    void reiniciar();

    // The effect applied to `imagen` (its useful part the rectangle of `tamano` at the
    // origin), mixed with the untouched picture by `cantidad` (0…1). `parametro`: the
    // effect's one control (0…1); `beat`: the deck's beat position (NaN: none); `niveles`:
    // the channel's levels; `tiempo`: the frame time in seconds. The beat tracking, the band
    // smoothing and the clock run on every call, also at amount 0 (which returns `imagen`
    // itself), so switching effects starts with settled bands.
    Imagen aplicar(const Imagen& imagen, EfectoVisual efecto, double cantidad, double parametro,
                   double beat, const NivelesAudio& niveles, double tiempo, Tamano tamano);

    // What the last call left (for tests and diagnostics).
    const recetas::Bandas& bandas() const { return bandas_; }
    const std::vector<recetas::Mancha>& manchas() const { return manchas_; }
    int64_t contador() const { return contador_; }
    double ultimoGolpe() const { return ultimoGolpe_; }

private:
    // The effect's accumulator over R, made (holding `inicial`) when there is none of that
    // extent; none when it cannot be made.
    Acumulador* acumulador(EfectoVisual efecto, const Rectangulo& r, const Imagen& inicial);
    Imagen procesar(EfectoVisual efecto, const recetas::Entorno& e);
    ContextoRender& contexto();

    ContextoRender* contexto_;
    std::unique_ptr<ContextoRender> propio_;
    std::map<EfectoVisual, Acumulador> acumuladores_;
    std::unique_ptr<Acumulador> brilloReverb_; // the glow's blur of Reverb AV, for one frame
    std::vector<recetas::Mancha> manchas_;
    double ultimoBeat_;
    double ultimoGolpe_ = -10;
    int64_t contador_ = 0;
    recetas::Bandas bandas_{};
    double ultimoTiempo_;
};

} // namespace tarvela
