/*
 * Applies one visual effect to a frame and keeps what the effects need from frame to frame.
 * aplicar() first updates the beat, hit and band state, then gathers the inputs into an Entorno,
 * lets procesar() pick the recipe, and mixes the result with the source by the amount. Feedback
 * effects draw on accumulators that live until reiniciar() or a change of extent. Calls should
 * follow playback order, since hits and decay come from the difference to the previous call.
 */
#include "video/ProcesadorVisual.h"

#include "video/UtilVideo.h"

#include <cmath>
#include <limits>

namespace tarvela {

namespace {

// Marks a beat or time not yet known; the std::isfinite() tests then skip the comparison with a
// previous call.
constexpr double nada = std::numeric_limits<double>::quiet_NaN();

} // namespace

ProcesadorVisual::ProcesadorVisual(ContextoRender* contexto)
    : contexto_(contexto), ultimoBeat_(nada), ultimoTiempo_(nada) {}

ProcesadorVisual::~ProcesadorVisual() = default;

void ProcesadorVisual::reiniciar() {
    acumuladores_.clear();
    brilloReverb_.reset();
    manchas_.clear();
    ultimoBeat_ = nada;
    // Far enough back that, for a clock starting at 0, the hit's share of the pulse begins at
    // e^−100, practically nothing.
    ultimoGolpe_ = -10;
    ultimoTiempo_ = nada;
    bandas_.fill(0);
}

void ProcesadorVisual::ponerContexto(ContextoRender* contexto) {
    contexto_ = contexto;
    // The processor's own context gives way to the one handed in, which is not owned and has to
    // outlive its use here.
    if (contexto_) propio_.reset();
}

ContextoRender& ProcesadorVisual::contexto() {
    if (contexto_) return *contexto_;
    // Created on first need, so a processor that was given a context does not build a second one.
    if (!propio_) propio_ = std::make_unique<ContextoRender>(1);
    return *propio_;
}

Imagen ProcesadorVisual::aplicar(const Imagen& imagen, EfectoVisual efecto, double cantidad,
                                 double parametro, double beat, const NivelesAudio& niveles,
                                 double tiempo, Tamano tamano) {
    // The beat hit: the trigger of the levels, or a beat boundary crossed by playing (a jump
    // of two beats or more is a seek, not a hit).
    bool golpe = niveles.golpe;
    // From 3.9 to 4.1 is a hit; from 3.9 to 8 is a seek and leaves the decision to the trigger of
    // the levels. The size of the step is taken without its sign, so crossing a boundary backwards
    // counts too.
    if (std::isfinite(beat) && std::isfinite(ultimoBeat_) &&
        std::floor(beat) != std::floor(ultimoBeat_))
        golpe = niveles.golpe || std::abs(beat - ultimoBeat_) < 2;
    ultimoBeat_ = beat;
    if (golpe) ultimoGolpe_ = tiempo;

    // The bands hold their peaks and fall exponentially with the time since the last call.
    const double caida = std::isfinite(ultimoTiempo_)
                             ? std::exp(-5 * UtilVideo::limitar(tiempo - ultimoTiempo_, 0, 0.2))
                             : std::exp(-0.165);
    // After 0.1 s of silence a band at 1 has fallen to e^−0.5, about 0.61.
    ultimoTiempo_ = tiempo;
    for (std::size_t i = 0; i < bandas_.size(); ++i)
        bandas_[i] = std::max(UtilVideo::limitar(niveles.banda(i), 0, 1), bandas_[i] * caida);

    const double c = UtilVideo::limitar(cantidad, 0, 1);
    // This exit comes after the state updates, so beats and bands keep their course while the
    // amount is zero. The negated comparisons also catch a NaN size.
    if (c == 0 || !(tamano.ancho > 0) || !(tamano.alto > 0) || !std::isfinite(tamano.ancho) ||
        !std::isfinite(tamano.alto))
        return imagen;

    const Rectangulo R = UtilVideo::rect(tamano);
    recetas::Entorno e;
    e.fuente = imagen.recortada(R);
    e.sujetada = e.fuente.sujetada();
    e.tamano = tamano;
    e.p = UtilVideo::limitar(parametro, 0, 1);
    e.beat = std::isfinite(beat) ? beat : 0;
    e.t = tiempo;
    e.golpe = golpe;
    e.graves = niveles.graves;
    e.medios = niveles.medios;
    e.agudos = niveles.agudos;
    // A hit in the future (the clock went back) counts as a hit now: the pulse stays at most 1.
    e.pulso =
        std::max(UtilVideo::pulso(e.beat, 5), std::exp(-10 * std::max(0.0, tiempo - ultimoGolpe_)));

    const Imagen salida = procesar(efecto, e).recortada(R);
    if (c < 1) return UtilVideo::mezclar(e.fuente, salida, c).recortada(R);
    return salida;
}

Imagen ProcesadorVisual::procesar(EfectoVisual efecto, const recetas::Entorno& e) {
    using namespace recetas;
    switch (efecto) {
    case EfectoVisual::gridEQ:
        return gridEQ(e, bandas_);
    case EfectoVisual::kaleidoscope:
        return kaleidoscope(e);
    case EfectoVisual::circleSplash:
        return circleSplash(e);
    case EfectoVisual::mosaic:
        return mosaic(e);
    case EfectoVisual::edges:
        return edges(e);
    case EfectoVisual::invert:
        return invert(e);
    case EfectoVisual::tiles:
        return tiles(e);
    case EfectoVisual::splash:
        // The list has to be brought up to date before splash() draws from it.
        actualizarManchas(e, manchas_, contador_);
        return splash(e, manchas_);
    case EfectoVisual::rgbOffset:
        return rgbOffset(e);
    case EfectoVisual::ripples:
        return ripples(e);
    case EfectoVisual::radialBlur:
        return radialBlur(e);
    case EfectoVisual::echoAV:
        return echoAV(e, acumulador(efecto, e.R(), e.fuente), contexto());
    case EfectoVisual::strobeAV:
        return strobeAV(e);
    case EfectoVisual::crushAV:
        return crushAV(e);
    case EfectoVisual::magnetAV:
        return magnetAV(e);
    case EfectoVisual::reverbAV: {
        Acumulador* acc = acumulador(efecto, extensionReverbAV(e), inicioReverbAV(e));
        const Rectangulo b = extensionBrilloReverbAV(e);
        // The glow has its own extent, apart from the main accumulator, and starts afresh when
        // that extent changes.
        if (!brilloReverb_ || brilloReverb_->extension() != b)
            brilloReverb_ = std::make_unique<Acumulador>(b);
        return reverbAV(e, acc, *brilloReverb_, contexto());
    }
    }
    return e.fuente;
}

Acumulador* ProcesadorVisual::acumulador(EfectoVisual efecto, const Rectangulo& r,
                                         const Imagen& inicial) {
    auto it = acumuladores_.find(efecto);
    // The stored picture is reused while the extent stays the same; another extent discards it and
    // starts again from `inicial`.
    if (it != acumuladores_.end() && it->second.extension() == r) return &it->second;
    if (it != acumuladores_.end()) acumuladores_.erase(it);
    Acumulador a(r);
    // On failure nothing is stored, so the next call tries again. The recipes receive this null
    // pointer and have to cope with it.
    if (!a.poner(inicial, contexto())) return nullptr;
    return &acumuladores_.insert_or_assign(efecto, std::move(a)).first->second;
}

} // namespace tarvela
