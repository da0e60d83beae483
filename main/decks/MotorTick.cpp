// The engine's 1/60 s step and the crossfader automation: slides, automatic cuts, the
// arrows' transitions and fader start.

#include "audio/MezcladorRT.h"
#include "decks/ConductorMezcla.h"
#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Medidor.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "plataforma/GrabadorVideo.h"
#include "plataforma/Reloj.h"
#include "sampler/Sampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvela {

namespace {

// The meter rewrites its level only on a move larger than this, so that a steady level
// publishes nothing.
constexpr float umbralMedidor = 0.003f;
// The shortest crossfader slide, and the slide back to the centre.
constexpr double duracionMinima = 0.05;  // seconds
constexpr double duracionAlCentro = 1.5; // seconds
// Fader start: a deck's channel fader must be above the first, and its crossfader gain must
// rise from below the second to it or more.
constexpr double umbralFaderStart = 0.03;
constexpr double umbralGanancia = 0.02;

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
        // A recording whose file can no longer be written (a full disk) stops at once and
        // says so, rather than run on recording nothing.
        const bool fallida =
            grabadora_->fallida() || (grabacionVideo_ && grabacionVideo_->fallido());
        if (fallida ||
            (prefs_.pararGrabacionMin > 0 && medidor_->grabado() > prefs_.pararGrabacionMin * 60))
            terminarGrabacion();
    }

    if (automix_) automix_->tick();
    video_->tick();
    sampler_->tick();
    if (avisos_.avanzar(ahora)) avisoMostrado();
}

void Motor::animarCrossfader(double a, double segundos) {
    if (!std::isfinite(a) || !std::isfinite(segundos)) return;
    animacion_ = Animacion{crossfader(), a, reloj_->monotono(), std::max(segundos, duracionMinima)};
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

void Motor::transicion(double hacia) {
    if (!std::isfinite(hacia)) return;
    const double ahora = reloj_->monotono();
    if (hacia == 0) {
        animacion_ = Animacion{crossfader(), 0, ahora, duracionAlCentro};
        return;
    }
    const AsignacionCrossfader destino =
        hacia < 0 ? AsignacionCrossfader::izquierda : AsignacionCrossfader::derecha;
    const AsignacionCrossfader origen =
        hacia < 0 ? AsignacionCrossfader::derecha : AsignacionCrossfader::izquierda;
    Deck* entrante = nullptr;
    Deck* saliente = nullptr;
    for (const auto& d : decks_) {
        if (!entrante && d->asignacion() == destino && d->pista()) entrante = d.get();
        if (!saliente && d->asignacion() == origen && d->tocando()) saliente = d.get();
    }
    if (automix_ && entrante && saliente) {
        automix_->transicionar(*saliente, *entrante, true);
        return;
    }
    animacion_ = Animacion{
        crossfader(), hacia, ahora,
        std::max(automix_ ? automix_->duracionTransicion(saliente) : 0.0, duracionMinima)};
}

void Motor::cambiarA(double x) {
    controles_->ponerCrossfader(x);
}

void Motor::cortarCrossfader() {
    controles_->ponerCrossfader(crossfader() <= 0 ? 1.0 : -1.0);
}

void Motor::faderStart(double desde) {
    if (!prefs_.faderStart) return;
    const int n = disposicion_ == Disposicion::cuatro ? numDecks : 2;
    for (int i = 0; i < n; ++i) {
        Deck& d = deck(i);
        if (!d.pista() || d.tocando() || d.cargando() || !(d.volumen() > umbralFaderStart))
            continue;
        const double antes = gananciaCrossfader(d, desde);
        const double ahora = gananciaCrossfader(d);
        if (!(antes < umbralGanancia && ahora >= umbralGanancia)) continue;
        d.reproducir();
        if (d.sync())
            if (Deck* m = masterPara(d)) d.alinearBeats(*m);
    }
}

} // namespace tarvela
