// The engine's 1/60 s step and the crossfader automation it advances.

#include "audio/MezcladorRT.h"
#include "automix/Automix.h"
#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Medidor.h"
#include "decks/Motor.h"
#include "plataforma/Reloj.h"
#include "sampler/Sampler.h"
#include "video/VideoMotor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvela {

namespace {

// The meter rewrites its level only on a move larger than this, so that a steady level
// publishes nothing.
constexpr float umbralMedidor = 0.003f;

} // namespace

void Motor::tick() {
    const double ahora = reloj_->monotono();
    const double dt = ahora - ultimoTick_;
    ultimoTick_ = ahora;

    ultimoPaso_ = std::min(dt, pasoMaximo);
    for (const auto& d : decks_)
        d->tick(ultimoPaso_);

    calcularMaster();

    if (Deck* m = master()) {
        for (const auto& d : decks_)
            if (d.get() != m && d->sync()) d->seguirMaster(*m);
        const double bpm = m->bpmActual() > 0 ? m->bpmActual() : 120;
        const double beat = m->beat();
        const bool tocando = m->tocando();
        MezcladorRT& mx = *mezclador_;
        mx.candado.con([&] {
            mx.bpmMaster = bpm;
            mx.beatMaster = beat;
            mx.tocandoMaster = tocando;
        });
    }

    // A slide follows the real elapsed time, and an automatic cut overrides it.
    if (animacion_) {
        const Animacion a = *animacion_;
        const double t = std::min((ahora - a.inicio) / a.dur, 1.0);
        controles_->ponerCrossfader(a.desde + (a.hasta - a.desde) * t * t * (3 - 2 * t));
        if (t >= 1) animacion_.reset();
    }
    if (autoCorte_) {
        const auto k = static_cast<int64_t>(std::floor(reloj_->pared() * autoCorte_->velocidad));
        controles_->ponerCrossfader((k & 1) == 0 ? -1.0 : 1.0);
    }

    // The meter follows a new peak at once and falls by 15 % a tick; a fall too small to
    // publish comes to rest at 0 once the output is silent.
    const float pico = mezclador_->tomarPicoMaestro();
    const float nivel = medidor_->maestro();
    const float v = std::max(pico, 0.85f * nivel);
    if (std::fabs(v - nivel) > umbralMedidor)
        medidor_->ponerMaestro(v);
    else if (pico < umbralMedidor && v < nivel)
        medidor_->ponerMaestro(0);
    const bool limitando = mezclador_->reduccionLimitador.load(std::memory_order_relaxed) > 0.02f;
    if (limitando != medidor_->limitando()) medidor_->ponerLimitando(limitando);

    if (grabando_) {
        medidor_->ponerGrabado(ahora - inicioGrabacion_);
        if (prefs_.pararGrabacionMin > 0 && medidor_->grabado() > prefs_.pararGrabacionMin * 60)
            terminarGrabacion();
    }

    automix_->tick();
    video_->tick();
    sampler_->tick();
}

void Motor::animarCrossfader(double a, double segundos) {
    if (!std::isfinite(a) || !std::isfinite(segundos)) return;
    animacion_ = Animacion{crossfader(), a, reloj_->monotono(), std::max(segundos, 0.05)};
}

void Motor::autoCorte(bool activo, bool rapido) {
    const double x = crossfader();
    if (activo) {
        autoCorte_ = AutoCorte{x <= 0 ? 1.0 : -1.0, rapido ? 8.0 : 4.0};
        return;
    }
    autoCorte_.reset();
    controles_->ponerCrossfader(x <= 0 ? -1.0 : 1.0);
}

void Motor::faderStart(double) {
    // Starting a stopped deck whose side the crossfader has just opened needs the decks'
    // transport.
}

} // namespace tarvela
